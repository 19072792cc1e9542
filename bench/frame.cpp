// A frame of the running game, headless: the player taps 10 times a second and
// eats meal after meal (each eaten meal is saved, as in the game). Reports the
// time per frame and counts heap allocations per frame with a replaced global
// allocator; steady play must not allocate, with or without the draw list.
#include "FrameGame.h"
#include "core/save/SaveManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using FrameGame::RunningGame;

// With Draw, each frame also builds the draw list, as the window does.
template <bool Draw>
void GameFrames(benchmark::State& state)
{
    RunningGame game;
    // Warm up: the damage numbers, coins, text buffers and caches grow to their steady size.
    for (int i = 0; i < 10000; ++i)
        game.Frame();
    const int mealsBefore = EnemyScript::Instance->levelsThisSession;
    const int locationBefore = SaveManager::Instance->State().zoneNumber;
    SteadyPlay::Tally tally;
    for (auto _ : state)
        tally.Run([&] {
            game.Frame();
            if constexpr (Draw)
                benchmark::DoNotOptimize(game.scene.Draw().size());
        });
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
void BM_GameFrame(benchmark::State& state) { GameFrames<false>(state); }
void BM_GameFrameAndDraw(benchmark::State& state) { GameFrames<true>(state); }

BENCHMARK(BM_GameFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameAndDraw)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
