// The game screen's frame with the economy running: 25 pets eating, coins in
// flight and damage numbers, and the upgrade list refreshed on a Koin change.
#include "AllocationCounter.h"
#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/TestScene.h"
#include "engine/Time.h"
#include "onboarding/StoryScript.h"
#include "scene/GameScene.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>


namespace {

struct Game {
    std::unique_ptr<engine::TestScene> scene;
    Game()
    {
        const auto folder = std::filesystem::temp_directory_path() / "munch-bench-economy";
        std::filesystem::remove_all(folder);
        engine::Time::Reset();
        engine::Clock::Fix({ 639'000'000'000'000'000, engine::DateTime::Kind::Local });
        engine::Random::Seed(3);
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        for (int i = 0; i < 2000 && !(PlayerScript::Instance && PlayerScript::Instance->Playing()); ++i) {
            auto* panels = PanelsScript::Instance;
            if (panels && panels->personalizeAdPanel && panels->personalizeAdPanel->ActiveSelf())
                GameManager::Instance->PersonalzieAd(true);
            if (auto* story = StoryScript::Instance; story && story->Showing())
                story->ChangeStage(true);
            if (panels && panels->rateUsPanel && panels->rateUsPanel->ActiveSelf())
                panels->RateUs(false);
            scene->Tick();
        }
        auto* player = PlayerScript::Instance;
        for (int i = 0; i < PlayerScript::PetCount; ++i) {
            (*player->petLevels)[static_cast<std::size_t>(i)] = 30;
            player->CalculateDPSDamage(i, false);
        }
    }
    // Keeps coins and damage numbers in the air: a drop every half second, a bite every frame.
    void Frame(int frame)
    {
        if (frame % 30 == 0)
            UIManager::Instance->DeployCoins(7, 0, false, false);
        UIManager::Instance->TapDamage(frame % 7 == 0, 12, 0, false);
        scene->Tick();
    }
};

void BM_EconomyFrame(benchmark::State& state)
{
    Game game;
    int frame = 0;
    for (int i = 0; i < 600; ++i) // pools and records reach their busiest size
        game.Frame(frame++);
    const long before = AllocationCounter::Now();
    long frames = 0;
    for (auto _ : state) {
        game.Frame(frame++);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Now() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EconomyFrame);

void BM_UpdateButtons(benchmark::State& state)
{
    Game game;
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
BENCHMARK(BM_UpdateButtons);

} // namespace
