// Big-number arithmetic and its text form, as operations per second.
#include "core/numbers/BigNumber.h"
#include "core/numbers/BigNumberText.h"
#include "engine/Debug.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_Add(benchmark::State& state)
{
    BigNumberCalculator calc;
    float m = 1, e = 0;
    for (auto _ : state) {
        auto& r = calc.AddOrSubtractNumbers(m, e, 1234.5f, 1, true, true);
        m = r[0];
        e = r[1];
        if (e > 20) {
            m = 1;
            e = 0;
        }
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Add);

void BM_Multiply(benchmark::State& state)
{
    BigNumberCalculator calc;
    float m = 1, e = 0;
    for (auto _ : state) {
        auto& r = calc.MultiplyNumbers(m, e, 1.07f, 0, true, false);
        m = r[0];
        e = r[1];
        if (e > 20) {
            m = 1;
            e = 0;
        }
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Multiply);

void BM_Divide(benchmark::State& state)
{
    BigNumberCalculator calc;
    float m = 9000, e = 5;
    for (auto _ : state) {
        auto& r = calc.MultiplyNumbers(m, e, 3.5f, 2, false, false);
        benchmark::DoNotOptimize(r[0]);
        m += 1.0f;
        if (m > 9999)
            m = 9000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Divide);

void BM_TextForm(benchmark::State& state)
{
    std::string builder;
    builder.reserve(20);
    float m = 1.0f;
    int e = 0;
    for (auto _ : state) {
        auto text = BigNumberText::Format(builder, m, e);
        benchmark::DoNotOptimize(text);
        m = m * 1.37f;
        if (m > 9999) {
            m = 10;
            e = (e + 1) % 25;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextForm);

} // namespace

// The subtraction that logs "N2 is higher", as the game runs it: warnings on standard
// error only (0), or every line kept in the log file as well (1).
void BM_SubtractLarger(benchmark::State& state)
{
    const auto log = std::filesystem::temp_directory_path() / "munch-bench-numbers.log";
    std::string error;
    if (state.range(0) == 1 && !engine::Debug::OpenLogFile(log.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BigNumberCalculator calc;
    float m = 1;
    for (auto _ : state) {
        auto& r = calc.AddOrSubtractNumbers(m, 0, 7, 0, false, true);
        benchmark::DoNotOptimize(r[0]);
        m = m < 6 ? m + 1 : 1;
    }
    engine::Debug::CloseLogFile();
    std::filesystem::remove(log);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "munch-bench-numbers.1.log");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SubtractLarger)->Arg(0)->Arg(1);
