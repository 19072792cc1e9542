/*
 * Compares KoinRate::PerSecond with rates worked out by hand, for damage, health and drop given as
 * pairs of a number and a power of 1000. Results are compared as logarithms, because the exponents
 * reach 500002, far past what a double can hold. Input that cannot earn must give exactly zero.
 */
#include "ui/KoinRate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Log10(BigNumberCalculator::Pair p) { return std::log10(static_cast<double>(p[0])) + 3.0 * p[1]; }

// Amounts far apart in size keep their reading: the pause matters only where meals are quick.
TEST(KoinRate, MealsOfAnySizePayTheirDropOverTheirLength)
{
    struct Case {
        const char* what;
        BigNumberCalculator::Pair damage, health, drop;
        double expectedLog10; // of drop * damage / (health + 0.15 * damage)
    };
    // A meal lasts health / damage plus 0.15 s. In the first case that is 10 / 10 + 0.15 = 1.15 s
    // for 1 Koin; with close exponents 30e9 / 800e6 is 37.5, so 12e6 Koins come every 37.65 s.
    const Case cases[] = {
        { "a meal a second and a bit", { 10, 0 }, { 10, 0 }, { 1, 0 }, std::log10(1 / 1.15) },
        { "meals that fall at once", { 5, 9 }, { 20, 0 }, { 3, 0 }, std::log10(3 / 0.15) },
        { "a meal of hours", { 20, 1 }, { 500, 4 }, { 7, 3 }, std::log10(7.0 * 20 / 500) + 3 * (3 + 1 - 4) },
        { "less than a Koin a second", { 1, 0 }, { 900, 3 }, { 2, 2 }, std::log10(2.0 / 900) - 3 },
        { "a Koin in ages", { 1, 0 }, { 10, 9 }, { 1, 0 }, -28 },
        { "close exponents", { 800, 2 }, { 30, 3 }, { 12, 2 }, std::log10(12e6 / (30e9 / 800e6 + 0.15)) },
        { "the largest exponents", { 10, 500000 }, { 10, 500002 }, { 10, 500001 }, std::log10(10.0 / 1e6) + 3 * 500001 },
    };
    for (const auto& c : cases) {
        BigNumberCalculator numbers;
        const auto rate = KoinRate::PerSecond(numbers, c.damage, c.health, c.drop);
        EXPECT_NEAR(Log10(rate), c.expectedLog10, 1e-4) << c.what;
        EXPECT_TRUE(rate[1] == 0 || (rate[0] >= 10 && rate[0] <= 10000)) << c.what << ": not in normal form";
    }
}

TEST(KoinRate, NoDamageNoHealthOrNoDropIsNothing)
{
    // NaN compares false with any number, so a check for values of zero or less would let it
    // through; like the negative health, it must count as nothing earned.
    const BigNumberCalculator::Pair cases[][3] = {
        { { 0, 0 }, { 10, 0 }, { 1, 0 } },
        { { 10, 0 }, { 0, 0 }, { 1, 0 } },
        { { 10, 0 }, { 10, 0 }, { 0, 0 } },
        { { NAN, 0 }, { 10, 0 }, { 1, 0 } },
        { { 10, 0 }, { -5, 0 }, { 1, 0 } },
    };
    for (const auto& c : cases) {
        BigNumberCalculator numbers;
        const auto rate = KoinRate::PerSecond(numbers, c[0], c[1], c[2]);
        EXPECT_EQ(rate[0], 0) << c[0][0] << " " << c[1][0] << " " << c[2][0];
        EXPECT_EQ(rate[1], 0);
    }
}

} // namespace
