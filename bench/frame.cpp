// A frame of the running game, headless: the player taps 10 times a second and
// eats meal after meal (each eaten meal is saved, as in the game). Reports the
// time per frame and counts heap allocations per frame with a replaced global
// allocator; the steady state must not allocate.
#include "AllocationCounter.h"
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

#include <filesystem>
#include <string>


namespace {

// A RAM-backed folder where the file system offers one, so the benchmark times the
// game and not the disk.
std::filesystem::path DataFolder()
{
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("munch-bench-" + std::to_string(::getpid()));
}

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
    std::filesystem::path folder = DataFolder();
    engine::TestScene scene;
    HeadlessPlayer bot { 10 };
};

void BM_GameFrame(benchmark::State& state)
{
    RunningGame game;
    // Warm up: the damage numbers, text buffers and caches grow to their steady size.
    for (int i = 0; i < 10000; ++i)
        game.Frame();
    const int mealsBefore = EnemyScript::Instance->levelsThisSession;
    long long frames = 0;
    const long long before = AllocationCounter::Now();
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    const long long allocations = AllocationCounter::Now() - before;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["meals_eaten"] = EnemyScript::Instance->levelsThisSession - mealsBefore;
    state.counters["meal"] = SaveManager::Instance->State().mealNumb;
    if (allocations != 0) {
        const std::string error = "the steady frames allocated " + std::to_string(allocations) + " times in "
            + std::to_string(frames) + " frames";
        state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_GameFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
