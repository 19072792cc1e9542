// Instructions per frame of steady play, counted by callgrind, which gives the
// same figure from one machine to the next where a clock does not:
//
//   valgrind --tool=callgrind --collect-atstart=no build/release/bench/bench_frame_instructions
//
// Only the measured frames are collected (the start-up and the warm-up are not),
// so the total of the callgrind output divided by the measured_frames counter is
// the cost of a frame. "Tick" is the game's frame; "TickAndDraw" also builds the
// draw list, as the window does every frame. Outside valgrind the benchmark
// still runs and times the frames.
#include "FrameGame.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

template <bool Draw>
void SteadyFrames(benchmark::State& state)
{
    FrameGame::RunningGame game("munch-bench-instructions");
    for (int i = 0; i < 3000; ++i)
        game.Frame();
    long long measured = 0;
    for (auto _ : state) {
        // Only frames that start and end in steady play count.
        if (!SteadyPlay::InSteadyPlay()) {
            game.Frame();
            continue;
        }
        CALLGRIND_TOGGLE_COLLECT;
        game.Frame();
        if constexpr (Draw)
            benchmark::DoNotOptimize(game.scene.Draw().size());
        CALLGRIND_TOGGLE_COLLECT;
        ++measured;
    }
    state.counters["measured_frames"] = static_cast<double>(measured);
}

void BM_SteadyTick(benchmark::State& state) { SteadyFrames<false>(state); }
void BM_SteadyTickAndDraw(benchmark::State& state) { SteadyFrames<true>(state); }

BENCHMARK(BM_SteadyTick)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyTickAndDraw)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
