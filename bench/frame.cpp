// A frame of the running game, headless: the player taps 10 times a second and
// eats meal after meal (each eaten meal is saved, as in the game). Reports the
// time per frame and counts heap allocations per frame with a replaced global
// allocator; steady play must not allocate.
#include "SteadyPlay.h"
#include "app/lib/HeadlessPlayer.h"
#include "core/EnemyScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/TestScene.h"
#include "engine/Time.h"
#include "scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>


namespace {

struct RunningGame {
    RunningGame()
    {
        engine::AudioDevice::SetCurrent(&silence);
        engine::Debug::SetEcho(false);
        engine::Time::Reset();
        engine::Clock::Fix({ 639'000'000'000'000'000, engine::DateTime::Kind::Local });
        engine::Random::Seed(11);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        for (int i = 0; i < 600 && !PlayerScript::Instance->Playing(); ++i)
            scene.Tick();
    }
    ~RunningGame()
    {
        engine::AudioDevice::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }

    // One frame of a player tapping 10 times a second and taking every Mega Meal reward.
    void Frame()
    {
        // Bites of a twentieth of the meal's health: a meal every two seconds, so the
        // run stays within the first locations (the Wish reloads the scene, which is
        // not a steady frame).
        auto* player = PlayerScript::Instance;
        auto* enemy = EnemyScript::Instance;
        player->tapDamage = enemy->maxHealth / 20.0f + 0.01f;
        player->tapDamageDecimals = enemy->maxHealthDecimals;
        bot.BeforeFrame(scene.engine());
        scene.Tick();
    }

    engine::SilentAudioDevice silence;
    std::filesystem::path folder = SteadyPlay::DataFolder("munch-bench");
    engine::TestScene scene;
    HeadlessPlayer bot { 10, false };
};

void BM_GameFrame(benchmark::State& state)
{
    RunningGame game;
    // Warm up: the damage numbers, coins, text buffers and caches grow to their steady size.
    for (int i = 0; i < 10000; ++i)
        game.Frame();
    const int mealsBefore = EnemyScript::Instance->levelsThisSession;
    const int locationBefore = SaveManager::Instance->State().zoneNumber;
    SteadyPlay::Tally tally;
    for (auto _ : state)
        tally.Run([&] { game.Frame(); });
    const int megaMeals = SaveManager::Instance->State().zoneNumber - locationBefore;
    state.counters["steady_frames"] = static_cast<double>(tally.steadyFrames);
    state.counters["allocations_per_steady_frame"] = static_cast<double>(tally.steadyAllocations) / static_cast<double>(std::max(1LL, tally.steadyFrames));
    state.counters["pool_growth_frames"] = static_cast<double>(tally.growthFrames);
    state.counters["allocations_per_pool_growth"] = tally.growthFrames > 0 ? static_cast<double>(tally.growthAllocations) / static_cast<double>(tally.growthFrames) : 0;
    state.counters["mega_meals"] = megaMeals;
    state.counters["allocations_per_mega_meal"] = megaMeals > 0 ? static_cast<double>(tally.otherAllocations) / megaMeals : 0;
    state.counters["meals_eaten"] = EnemyScript::Instance->levelsThisSession - mealsBefore;
    if (tally.steadyFrames < 10000)
        state.SkipWithError("fewer than 10000 frames of steady play");
    if (tally.steadyAllocations != 0) {
        const std::string error = "steady play allocated " + std::to_string(tally.steadyAllocations) + " times in "
            + std::to_string(tally.steadyFrames) + " frames";
        state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_GameFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
