// Big-number arithmetic and its text form, as operations per second.
#include "core/numbers/BigNumber.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/numbers/BigNumberText.h"
#include "engine/Debug.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

namespace {

// Amounts in normal form in an order no processor can learn: log-uniform mantissas
// from 10 to 10000, exponents from 0 to 40, the second within three of the first and,
// for the subtraction, the larger of the two (the run of bites past zero).
struct Operands {
    float m1, e1, m2, e2;
};

std::vector<Operands> RandomAmounts(bool secondLarger)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> digits(1.0f, 4.0f);
    std::uniform_int_distribution<int> exponent(0, 40), apart(-3, 3);
    std::vector<Operands> set(4096);
    for (auto& o : set) {
        o = { std::pow(10.0f, digits(rng)), static_cast<float>(exponent(rng)), std::pow(10.0f, digits(rng)), 0.0f };
        o.e2 = std::max(0.0f, o.e1 + static_cast<float>(apart(rng)));
        if (secondLarger)
            o = { std::min(o.m1, o.m2), std::min(o.e1, o.e2), std::max(o.m1, o.m2) + 1.0f, std::max(o.e1, o.e2) };
    }
    return set;
}

// Each operation on those amounts, one after another: carries up and down, dropped
// addends and negative carries in the mix the game's numbers give.
template <class Op>
void RandomAmounts(benchmark::State& state, bool secondLarger, Op op)
{
    const auto set = RandomAmounts(secondLarger);
    engine::Debug::SetEcho(false);
    BigNumberCalculator calc;
    std::string builder;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(op(calc, builder, set[i++ & (set.size() - 1)]));
    state.SetItemsProcessed(state.iterations());
}

using Calc = BigNumberCalculator;

} // namespace

void BM_RandomAdd(benchmark::State& state)
{
    RandomAmounts(state, false, [](Calc& c, std::string&, const Operands& o) { return c.AddOrSubtractNumbers(o.m1, o.e1, o.m2, o.e2, true, true); });
}
BENCHMARK(BM_RandomAdd);

void BM_RandomSubtractLarger(benchmark::State& state)
{
    RandomAmounts(state, true, [](Calc& c, std::string&, const Operands& o) { return c.AddOrSubtractNumbers(o.m1, o.e1, o.m2, o.e2, false, true); });
}
BENCHMARK(BM_RandomSubtractLarger);

void BM_RandomMultiply(benchmark::State& state)
{
    RandomAmounts(state, false, [](Calc& c, std::string&, const Operands& o) { return c.MultiplyNumbers(o.m1, o.e1, o.m2, o.e2, true, true); });
}
BENCHMARK(BM_RandomMultiply);

void BM_RandomDivide(benchmark::State& state)
{
    RandomAmounts(state, false, [](Calc& c, std::string&, const Operands& o) { return c.MultiplyNumbers(o.m1, o.e1, o.m2, o.e2, false, false); });
}
BENCHMARK(BM_RandomDivide);

void BM_RandomText(benchmark::State& state)
{
    RandomAmounts(state, false, [](Calc&, std::string& builder, const Operands& o) { return BigNumberText::Format(builder, o.m1, static_cast<int>(o.e1)); });
}
BENCHMARK(BM_RandomText);
