// Resuming sequences must not allocate: the global allocator is replaced here
// to count, and each benchmark reports the allocations of its steady frames.
#include "AllocationCounter.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

Task Child(int& counter)
{
    co_await WaitFrame();
    ++counter;
}

// Every kind of wait, and a nested Task (whose frame comes from the pool).
Task Busy(int& counter, bool& flag)
{
    for (;;) {
        co_await WaitFrame();
        co_await WaitSeconds(0);
        co_await WaitRealSeconds(0);
        co_await WaitUntil([&] { return flag; });
        co_await WaitWhile([&] { return !flag; });
        co_await Child(counter);
        ++counter;
    }
}

void ResumeSequences(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Time::Reset();
    int counter = 0;
    bool flag = true;
    for (int i = 0; i < count; ++i)
        Sequences::Start(Busy(counter, flag), nullptr);
    // Warm up: every kind of step has run once, so the frame pool holds the nested frames.
    for (int i = 0; i < 20; ++i) {
        Time::Advance(1.0f / 60);
        Sequences::RunFrame();
    }
    long before = AllocationCounter::Now();
    long frames = 0;
    for (auto _ : state) {
        Time::Advance(1.0f / 60);
        Sequences::RunFrame();
        ++frames;
    }
    long allocations = AllocationCounter::Now() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["resumes_per_s"] = benchmark::Counter(static_cast<double>(frames) * count, benchmark::Counter::kIsRate);
    if (allocations != 0)
        state.SkipWithError("resuming sequences allocated");
    benchmark::DoNotOptimize(counter);
    Sequences::StopEverything();
}
BENCHMARK(ResumeSequences)->Arg(10)->Arg(1000);

// Starting may allocate; with the frame pool and the slot table warm it does not.
void StartAndStop(benchmark::State& state)
{
    Time::Reset();
    int counter = 0;
    bool flag = true;
    for (int i = 0; i < 10; ++i)
        Sequences::Start(Busy(counter, flag), nullptr).Stop();
    long before = AllocationCounter::Now();
    long rounds = 0;
    for (auto _ : state) {
        auto handle = Sequences::Start(Busy(counter, flag), nullptr);
        handle.Stop();
        ++rounds;
    }
    state.counters["allocs_per_start"] = static_cast<double>(AllocationCounter::Now() - before) / static_cast<double>(rounds);
}
BENCHMARK(StartAndStop);

} // namespace
