// The game screen's frame with the economy running: 25 pets eating, coins in
// flight and damage numbers, and the upgrade list refreshed on a Koin change.
#include "SteadyPlay.h"
#include "app/lib/HeadlessPlayer.h"
#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/AudioDevice.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "support/TestScene.h"
#include "engine/Time.h"
#include "scene/GameScene.h"
#include "ui/BulkBuy.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

struct Game {
    engine::SilentAudioDevice silence;
    std::filesystem::path folder = SteadyPlay::DataFolder("munch-bench-economy");
    std::unique_ptr<engine::TestScene> scene;
    HeadlessPlayer bot { 0, false };
    Game()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::AudioDevice::SetCurrent(&silence);
        engine::Time::Reset();
        engine::Clock::Fix({ 639'000'000'000'000'000, engine::DateTime::Kind::Local });
        engine::Random::Seed(3);
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        auto started = [] {
            return GameManager::Instance && GameManager::Instance->StartUpFinished() && PlayerScript::Instance
                && PlayerScript::Instance->Playing();
        };
        for (int i = 0; i < 2000 && !started(); ++i) {
            // A player past the first meal, whose first lesson would otherwise pause
            // every frame measured: the frames are play, not a lesson waiting for a tap.
            if (auto* save = SaveManager::Instance; save && save->isLoaded && save->State().mealNumb == 1)
                save->State().mealNumb = 12;
            bot.BeforeFrame(scene->engine()); // answers the start-up's prompts and stories
            scene->Tick();
        }
        auto* player = PlayerScript::Instance;
        for (int i = 0; i < PlayerScript::PetCount; ++i) {
            (*player->petLevels)[static_cast<std::size_t>(i)] = 30;
            player->CalculateDPSDamage(i, false);
        }
    }
    ~Game()
    {
        scene.reset();
        engine::AudioDevice::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Keeps coins and damage numbers in the air: a drop every half second, a bite every frame.
    void Frame(int frame, bool helpersOnBoard = false)
    {
        // One meal that never ends, so every frame is the same steady work: 25 pets biting,
        // coins in the air, damage numbers; the meal's own turnover is the other benchmark's.
        auto* enemy = EnemyScript::Instance;
        enemy->health = enemy->maxHealth = 9999;
        enemy->healthDecimals = enemy->maxHealthDecimals = 30;
        if (frame % 30 == 0)
            UIManager::Instance->DeployCoins(7, 0, false, false);
        UIManager::Instance->TapDamage(frame % 7 == 0, 12, 0, helpersOnBoard);
        scene->Tick();
    }
};

// The frames' sorting, and an error when steady play allocated or was too rare to judge.
void Report(benchmark::State& state, const SteadyPlay::Tally& tally)
{
    state.counters["steady_frames"] = static_cast<double>(tally.steadyFrames);
    state.counters["allocations_per_steady_frame"] = static_cast<double>(tally.steadyAllocations) / static_cast<double>(std::max(1LL, tally.steadyFrames));
    state.counters["pool_growth_frames"] = static_cast<double>(tally.growthFrames);
    state.counters["other_frames"] = static_cast<double>(tally.otherFrames);
    if (tally.steadyFrames * 2 < tally.steadyFrames + tally.otherFrames + tally.growthFrames)
        state.SkipWithError("less than half the frames were steady play");
    if (tally.steadyAllocations != 0) {
        const std::string error = "steady play allocated " + std::to_string(tally.steadyAllocations) + " times in "
            + std::to_string(tally.steadyFrames) + " frames";
        state.SkipWithError(error.c_str());
    }
}

void BM_EconomyFrame(benchmark::State& state)
{
    Game game;
    int frame = 0;
    for (int i = 0; i < 600; ++i) // pools and records reach their busiest size
        game.Frame(frame++);
    SteadyPlay::Tally tally;
    for (auto _ : state)
        tally.Run([&] { game.Frame(frame++); });
    Report(state, tally);
}
BENCHMARK(BM_EconomyFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same frame with a flying gift always over the scene: one flies its 19 seconds
// with its warning and flies off, and the next comes at once.
void BM_EconomyFrameWithAGift(benchmark::State& state)
{
    Game game;
    auto* player = PlayerScript::Instance;
    auto keepAGiftFlying = [&](int frame) {
        if (!player->alienInPlay)
            player->alienNextAppearingTimer = 0;
        game.Frame(frame);
    };
    int frame = 0;
    for (int i = 0; i < 600; ++i)
        keepAGiftFlying(frame++);
    SteadyPlay::Tally tally;
    long long giftFrames = 0, gifts = 0;
    for (auto _ : state) {
        const bool flying = player->alienInPlay;
        tally.Run([&] { keepAGiftFlying(frame++); });
        giftFrames += player->alienInPlay ? 1 : 0;
        gifts += !flying && player->alienInPlay ? 1 : 0;
    }
    state.counters["gifts"] = static_cast<double>(gifts);
    state.counters["frames_with_a_gift"] = static_cast<double>(giftFrames);
    Report(state, tally);
    if (giftFrames * 10 < tally.steadyFrames * 9)
        state.SkipWithError("the gift was not in the air for most frames");
}
BENCHMARK(BM_EconomyFrameWithAGift)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same frame with all three boosts running: the helpers at the table with their
// crumbs and their share of the damage, the BPS doubled, the gold doubled, and the
// three buttons counting down. The timers are wound back before they run out.
void BM_EconomyFrameWithBoosts(benchmark::State& state)
{
    Game game;
    auto* player = PlayerScript::Instance;
    for (int slot = 0; slot < PlayerDataShape::BoostCount; ++slot)
        player->Boost(slot);
    auto keepThemRunning = [&](int frame) {
        if (player->helpersBoostTimer < 1)
            player->helpersBoostTimer = 35;
        if (player->bpsBoostTimer < 1)
            player->bpsBoostTimer = 300;
        if (player->goldBoostTimer < 1)
            player->goldBoostTimer = 900;
        game.Frame(frame, true);
    };
    int frame = 0;
    for (int i = 0; i < 600; ++i)
        keepThemRunning(frame++);
    SteadyPlay::Tally tally;
    long long boostedFrames = 0;
    for (auto _ : state) {
        tally.Run([&] { keepThemRunning(frame++); });
        const bool all = player->boostHelpersActivated && player->boostBPSActivated && player->boostGoldActivated
            && player->helpingSquadDamage > 0;
        boostedFrames += all ? 1 : 0;
    }
    state.counters["frames_with_all_boosts"] = static_cast<double>(boostedFrames);
    Report(state, tally);
    if (boostedFrames != static_cast<long long>(state.iterations()))
        state.SkipWithError("a boost was not running in every frame");
}
BENCHMARK(BM_EconomyFrameWithBoosts)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void UpdateButtonsOnKoinChanges(benchmark::State& state, Game& game)
{
    auto* player = PlayerScript::Instance;
    auto* ui = UIManager::Instance;
    ui->UpdateButtons();
    const long before = AllocationCounter::Now();
    long calls = 0;
    for (auto _ : state) {
        // A Koin change every call, crossing the rows' prices.
        player->coins = static_cast<float>(calls % 1000);
        player->coinsDecimals = static_cast<int>(calls % 4);
        ui->UpdateButtons();
        ++calls;
    }
    state.counters["allocs_per_call"] = static_cast<double>(AllocationCounter::Now() - before) / static_cast<double>(calls);
}

void BM_UpdateButtons(benchmark::State& state)
{
    Game game;
    UpdateButtonsOnKoinChanges(state, game);
}
BENCHMARK(BM_UpdateButtons);

// The same with the list open in max mode: every row's price and gain follow the Koins.
void BM_UpdateButtonsBuyingMax(benchmark::State& state)
{
    Game game;
    game.scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")->GetComponent<engine::Button>()->Click();
    BulkBuy::Instance->SetMode(BulkMode::Max);
    if (!BulkBuy::Instance->gameObject().ActiveInHierarchy())
        state.SkipWithError("the upgrade list did not open");
    UpdateButtonsOnKoinChanges(state, game);
    BulkBuy::ForgetMode();
}
BENCHMARK(BM_UpdateButtonsBuyingMax);

} // namespace
