/*
 * Checks the arithmetic that turns a meal number into health and Koins, without starting a game.
 * The formulas give back a pair: a mantissa, and an exponent that counts steps of a thousand. Two
 * tables pin exact values, a sweep over the meals checks form and order, and the last test pins
 * the base from which a Mega Meal gets its greater health.
 */
#include "core/rules/MealFormulas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MealCase {
    int meal;
    bool megaMeal;
    float mantissa;
    int exponent;
};

// Meals 50 and 100 are listed both ways because the flag, not the number, makes a Mega Meal: meal
// 50 has 209 health or 1464, about seven times as much.
TEST(MealFormulas, HealthOfListedMeals)
{
    const MealCase cases[] = {
        { 1, false, 10, 0 },
        { 5, false, 22, 0 },
        { 10, false, 34, 0 },
        { 49, false, 209, 0 },
        { 50, true, 1464, 0 },
        { 50, false, 209, 0 },
        { 100, false, 1034, 0 },
        { 100, true, 7244, 0 },
    };
    BigNumberCalculator calc;
    for (const auto& c : cases) {
        auto h = MealFormulas::MealHealth(calc, c.meal, c.megaMeal);
        EXPECT_FLOAT_EQ(h[0], c.mantissa) << "meal " << c.meal << (c.megaMeal ? " (Mega Meal)" : "");
        EXPECT_EQ(h[1], c.exponent) << "meal " << c.meal;
    }
}

// The Mega Meal at 50 drops 136, eight times the 17 of meal 49; a multiplier of 2 turns that 17
// into 34.
TEST(MealFormulas, GoldDropOfListedMeals)
{
    struct DropCase {
        int meal;
        bool megaMeal;
        float goldMultiplier;
        float koins;
    };
    const DropCase cases[] = {
        { 1, false, 1, 1 },
        { 10, false, 1, 2 },
        { 49, false, 1, 17 },
        { 50, true, 1, 136 },
        { 100, true, 1, 680 },
        { 49, false, 2, 34 },
    };
    BigNumberCalculator calc;
    for (const auto& c : cases) {
        auto d = MealFormulas::GoldDrop(calc, c.meal, c.megaMeal, c.goldMultiplier);
        EXPECT_FLOAT_EQ(d[0], c.koins) << "meal " << c.meal;
        EXPECT_EQ(d[1], 0) << "meal " << c.meal;
    }
}

// Every meal of the game, normal and Mega, gives a health in normal form that never
// falls from one meal to the next, and drops at least one Koin with a mantissa of at
// most 1000 (the drop's own form).
TEST(MealFormulas, EveryMealFromOneToAThousand)
{
    BigNumberCalculator calc;
    // Starting from zero lets meal 1 pass the comparison with a meal before it.
    float lastHealth = 0;
    int lastExponent = 0;
    for (int meal = 1; meal <= MealFormulas::LastMeal; ++meal) {
        for (bool mega : { false, true }) {
            if (mega && meal % 50 != 0)
                continue;
            auto h = MealFormulas::MealHealth(calc, meal, mega);
            ASSERT_TRUE(std::isfinite(h[0])) << meal;
            ASSERT_GE(h[1], 0) << meal;
            ASSERT_LE(h[0], 10000) << meal;
            // Above exponent 0 a mantissa under 10 belongs one exponent lower: 9 at exponent 1 is
            // 9000 at exponent 0.
            if (h[1] > 0) {
                ASSERT_GE(h[0], 10) << meal;
            }
            auto d = MealFormulas::GoldDrop(calc, meal, mega, 1);
            ASSERT_TRUE(std::isfinite(d[0])) << meal;
            ASSERT_LE(d[0], 1000) << meal;
            ASSERT_GE(d[0], 1) << meal;
            // Mega Meals stay out of the chain, or meal 50's 1464 would make the normal meal 51
            // look like a step down.
            if (!mega) {
                ASSERT_TRUE(IsAtLeast(h[0], static_cast<int>(h[1]), lastHealth, lastExponent)) << "meal " << meal << " is easier than the one before";
                lastHealth = h[0];
                lastExponent = static_cast<int>(h[1]);
            }
        }
    }
    // The last Mega Meal is far beyond the first location's.
    auto last = MealFormulas::MealHealth(calc, 1000, true);
    EXPECT_GE(last[1], 5);
}

TEST(MealFormulas, MegaMealBaseByLocation)
{
    EXPECT_EQ(MealFormulas::HealthBase(50, true), 70);
    EXPECT_EQ(MealFormulas::HealthBase(150, true), 50);
    EXPECT_EQ(MealFormulas::HealthBase(900, true), 180);
    EXPECT_EQ(MealFormulas::HealthBase(1000, true), 100);
    EXPECT_EQ(MealFormulas::HealthBase(49, true), 10); // location 0 has no Mega Meal
    EXPECT_EQ(MealFormulas::HealthBase(900, false), 10);
}

} // namespace
