#include "ui/KoinRate.h"

#include "core/numbers/BigNumberFastPaths.h"

#include <cmath>

namespace {

// Thousands exponents apart beyond which the smaller side of a sum is lost in a float.
constexpr int Negligible = 4;

} // namespace

KoinRate::Pair KoinRate::PerSecond(BigNumberCalculator& numbers, Pair damagePerSecond, Pair mealHealth, Pair drop)
{
    const double dm = damagePerSecond[0], hm = mealHealth[0], km = drop[0];
    if (!(dm > 0) || !(hm > 0) || !(km > 0) || !std::isfinite(dm) || !std::isfinite(hm) || !std::isfinite(km))
        return { 0, 0 };
    // The exponents apart, in double so that no damaged exponent overflows.
    const double apart = static_cast<double>(mealHealth[1]) - static_cast<double>(damagePerSecond[1]);
    double mantissa;
    double exponent = drop[1];
    if (apart > Negligible) {
        // A meal lasts so long that the pause after it is nothing beside it.
        mantissa = km * dm / hm;
        exponent -= apart;
    } else if (apart < -Negligible) {
        // Meals fall at once: only the pause between them counts.
        mantissa = km / PauseBetweenMeals;
    } else {
        const double secondsPerMeal = hm / dm * std::pow(1000.0, apart) + PauseBetweenMeals;
        mantissa = km / secondsPerMeal;
    }
    // Below one Koin a second the exponent cannot go negative: carry it into the mantissa.
    for (; exponent < 0 && mantissa > 0; exponent += 1)
        mantissa /= 1000.0;
    if (exponent < 0)
        return { 0, 0 };
    const auto& normal = numbers.MultiplyNumbers(static_cast<float>(mantissa), static_cast<float>(exponent), 1, 0, true, false);
    return { normal[0], normal[1] };
}
