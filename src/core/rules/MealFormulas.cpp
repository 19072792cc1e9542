/*
 * Works out a meal's health and gold drop as {mantissa, thousands exponent} pairs. Each result is
 * a product of growth factors, one per stretch of meal numbers, with its step count clamped to
 * that stretch: a later factor stays 1 until its stretch begins. Float powers go through ToBig
 * first, then the caller's calculator multiplies the pairs.
 */
#include "core/rules/MealFormulas.h"

#include "core/numbers/BigNumberFastPaths.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace MealFormulas {
namespace {

// Indexed by location - 1, so it needs one entry for each location up to LastLocation.
constexpr std::array<float, 20> MegaMealBase = {
    70,
    70,
    50,
    46,
    45,
    60,
    100,
    100,
    100,
    120,
    100,
    100,
    100,
    100,
    100,
    140,
    100,
    180,
    100,
    100,
};

// A float power as the game always computed it: in double, narrowed to float.
float Power(float base, float exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// floor(x / y) with the division in float.
float FloorDiv(int x, float y) { return std::floor(static_cast<float>(x) / y); }

// A plain float growth factor as a big number, dividing by 1000 while above 1000.
BigNumberCalculator::Pair ToBig(float value)
{
    // 2500 becomes {2.5, 1}; exactly 1000 stays {1000, 0}, as the test is strict.
    float exponent = 0;
    while (value > 1000.0f) {
        value /= 1000.0f;
        exponent += 1.0f;
    }
    return { value, exponent };
}

} // namespace

float HealthBase(int mealNumb, bool isBoss)
{
    // Meal 50 gives location 1 and entry 0, meal 1000 location 20 and entry 19; a boss outside
    // that range falls back to 10.
    int location = mealNumb / MealsPerLocation;
    if (isBoss && location >= 1 && location <= LastLocation)
        return MegaMealBase[static_cast<std::size_t>(location - 1)];
    return 10.0f;
}

BigNumberCalculator::Pair MealHealth(BigNumberCalculator& calc, int m, bool isBoss)
{
    const float b = HealthBase(m, isBoss);
    // Meals 1 to 4 give 0, meal 5 gives 1, and from meal 200 on it rests at 49.
    const int k = std::min(m - 1, 199) / 4;

    // At meal 300 the second factor is 1.18^30, as 100 / 3.27 floors to 30, while the third and
    // fourth are still 1.
    const BigNumberCalculator::Pair factors[] = {
        ToBig(Power(1.2f, static_cast<float>(k))),
        ToBig(Power(1.18f, FloorDiv(std::max(0, std::min(m - 200, 199)), 3.27f))),
        ToBig(Power(1.38f, FloorDiv(std::max(0, std::min(m - 400, 199)), 2.5f))),
        ToBig(Power(1.215f, FloorDiv(std::max(0, std::min(m - 600, 199)), 2.5f))),
    };
    // The last factor stays a plain mantissa: it is never large enough to need an exponent.
    const float e = Power(1.21f, FloorDiv(std::max(0, m - 800), 2.35f));

    BigNumberCalculator::Pair p = factors[0];
    for (int i = 1; i < 4; ++i)
        p = calc.MultiplyNumbers(p[0], p[1], factors[i][0], factors[i][1], true, false);
    p = calc.MultiplyNumbers(p[0], p[1], e, 0, true, false);
    // The result is base * (k + product), so k has to join before the base multiplies: meal 1
    // gives 10 * (0 + 1).
    BigNumberCalculator::Pair s = calc.AddOrSubtractNumbers(static_cast<float>(k), 0, p[0], p[1], true, false);
    return calc.MultiplyNumbers(b, 0, s[0], s[1], true, true);
}

BigNumberCalculator::Pair GoldDrop(BigNumberCalculator& calc, int m, bool isBoss, float goldMultiplier)
{
    // This k stops at 34 from meal 140 on, while the power below keeps growing up to meal 200.
    const int k = std::min(m - 1, 139) / 4;
    const auto a = ToBig(Power(1.2f, static_cast<float>(std::min(m - 1, 199) / 4)));
    const auto b = ToBig(Power(1.2f, static_cast<float>(std::max(0, std::min(m - 200, 399)) / 3)));
    const auto c = ToBig(Power(1.2f, static_cast<float>(std::max(0, m - 400) / 2)));

    BigNumberCalculator::Pair p = calc.MultiplyNumbers(a[0], a[1], b[0], b[1], true, false);
    p = calc.MultiplyNumbers(p[0], p[1], c[0], c[1], true, false);

    float mantissa, exponent;
    // From a million up, k (at most 34) is too small to matter and is left out.
    if (p[1] >= 2.0f) {
        mantissa = p[0] * 0.83f;
        exponent = p[1];
    } else {
        auto s = calc.AddOrSubtractNumbers(static_cast<float>(k), 0, p[0], p[1], true, false);
        mantissa = s[0] * 0.83f;
        exponent = s[1];
    }
    // The 0.83 can push a mantissa under 1: {1, 1} becomes 0.83 and is rewritten as {830, 0}.
    if (mantissa < 1.0f && exponent >= 1.0f) {
        mantissa *= 1000.0f;
        exponent -= 1.0f;
    }
    if (exponent == 0.0f) {
        mantissa = std::floor(mantissa);
        if (mantissa < 1.0f)
            mantissa = 1.0f; // a meal always drops at least one Koin
    }
    // Applied after the rounding, so a boss's smallest drop is 8 before the multiplier. 830 * 8 =
    // 6640 then leaves the loop below as {6.64, 1}.
    if (isBoss)
        mantissa *= 8.0f;
    mantissa *= goldMultiplier;
    while (mantissa > 1000.0f) {
        mantissa /= 1000.0f;
        exponent += 1.0f;
    }
    return { mantissa, exponent };
}

} // namespace MealFormulas
