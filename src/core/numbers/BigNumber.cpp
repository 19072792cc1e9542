#include "core/numbers/BigNumber.h"

#include "core/numbers/BigNumberFastPaths.h"
#include "engine/Debug.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>

// The general path, for every operand the inline ones in BigNumber.h hand over:
// damaged values are read as the header says, and the carries run as plain loops for
// as long as they take. The inline paths do the same arithmetic in the same order,
// so which of them works out a result never shows in it.

namespace {

using bignumber_detail::LowerMantissa;
using bignumber_detail::Scale;
using bignumber_detail::UpperMantissa;
constexpr float MaxDecimals = BigNumberCalculator::MaxDecimals;

// NaN fails both comparisons, so one test covers NaN, infinity and a runaway exponent.
bool Ordinary(float mantissa, float decimals)
{
    return std::fabs(mantissa) <= FLT_MAX && std::fabs(decimals) <= MaxDecimals;
}

void MakeOrdinary(float& mantissa, float& decimals)
{
    if (Ordinary(mantissa, decimals)) [[likely]]
        return;
    mantissa = std::isnan(mantissa) ? 0.0f : std::clamp(mantissa, -FLT_MAX, FLT_MAX);
    decimals = std::isnan(decimals) ? 0.0f : std::clamp(decimals, -MaxDecimals, MaxDecimals);
}

using bignumber_detail::Thousandth;
inline double Thousandth(double x) { return x / 1000.0; }

// Floor without a library call: below 2^23 (2^52) the truncation is exact; above
// it every float (double) is already whole.
template <class T>
T Floor(T x)
{
    constexpr T whole = sizeof(T) == sizeof(float) ? T(8388608.0) : T(4503599627370496.0);
    if (!(std::fabs(x) < whole))
        return x;
    const T t = static_cast<T>(static_cast<long long>(x));
    return std::copysign(t - static_cast<T>(t > x), x); // the sign keeps floor(-0) at -0
}

} // namespace

const BigNumberCalculator::Pair& BigNumberCalculator::Finish(float mantissa, float decimals)
{
    if (decimals > MaxDecimals) [[unlikely]]
        product = { UpperMantissa, MaxDecimals };
    else if (decimals < -MaxDecimals) [[unlikely]]
        product = { 0.0f, 0.0f };
    else
        product = { mantissa, decimals };
    return product;
}

// T is float for everything the game meets; double only when a float intermediate
// would have overflowed, so ordinary results stay exactly those of float arithmetic.
template <class T>
const BigNumberCalculator::Pair& BigNumberCalculator::Normalise(T mantissa, float decimals, bool round)
{
    bool divided = false;
    while (mantissa > T(UpperMantissa)) {
        mantissa = Thousandth(mantissa);
        decimals += 1.0f;
        divided = true;
    }
    if (!divided) {
        while ((decimals > 0.0f) & (mantissa < T(LowerMantissa))) {
            if (mantissa <= 0) [[unlikely]]
                return Carried(mantissa, decimals, round);
            mantissa *= T(1000);
            decimals -= 1.0f;
        }
        // A divided result keeps its fraction: it is what is left of the lower digits.
        if (round)
            mantissa = Floor(mantissa);
    }
    return Finish(static_cast<float>(std::max<T>(mantissa, T(-FLT_MAX))), decimals);
}

// A run of subtractions past zero (a meal's health under a volley of bites) logs the
// line once: the same line again adds nothing to the log, and costs every bite a copy.
void BigNumberCalculator::LogN2IsHigher()
{
    constexpr std::string_view line = "N2 is higher";
    const auto& lines = engine::Debug::Captured();
    if (lines.empty() || lines.back().warning || lines.back().text != line)
        engine::Debug::Log(line);
    m_n2LoggedAt = engine::Debug::Changes();
}

// False, with `product` untouched, when a float intermediate overflowed (never in double).
template <class T>
bool BigNumberCalculator::Aligned(T numb1, float numb1decimals, T numb2, float numb2decimals, bool add, bool round)
{
    // Within three exponents of each other: the larger exponent's mantissa takes the difference.
    const int difference = static_cast<int>(numb1decimals - numb2decimals);
    const int steps1 = std::max(difference, 0);
    const int steps2 = std::max(-difference, 0);
    numb1 = Scale(numb1, steps1);
    numb2 = Scale(numb2, steps2);
    const T mantissa = numb1 + (add ? numb2 : -numb2);
    if (!std::isfinite(mantissa)) [[unlikely]]
        return false;
    if (!add && numb2 > numb1)
        LogN2IsHigherOnce();
    Normalise(mantissa, numb1decimals - static_cast<float>(steps1), round);
    return true;
}

const BigNumberCalculator::Pair& BigNumberCalculator::AddOrSubtractAnyNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool add, bool round)
{
    MakeOrdinary(numb1, numb1decimals);
    MakeOrdinary(numb2, numb2decimals);
    // More than three thousands-exponents apart, the smaller addend is below float precision.
    if (numb1decimals > numb2decimals + 3.0f) {
        product = { numb1, numb1decimals };
        return product;
    }
    if (numb2decimals > numb1decimals + 3.0f) {
        product = { add ? numb2 : -numb2, numb2decimals };
        return product;
    }
    if (!Aligned(numb1, numb1decimals, numb2, numb2decimals, add, round)) [[unlikely]]
        Aligned<double>(numb1, numb1decimals, numb2, numb2decimals, add, round);
    return product;
}

const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyAnyNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round)
{
    MakeOrdinary(numb1, numb1decimals);
    MakeOrdinary(numb2, numb2decimals);
    if (multiply) {
        const float mantissa = numb1 * numb2;
        if (std::isfinite(mantissa)) [[likely]]
            return Normalise(mantissa, numb1decimals + numb2decimals, round);
        return Normalise(static_cast<double>(numb1) * numb2, numb1decimals + numb2decimals, round);
    }

    if (numb2 == 0.0f) {
        product = { 0.0f, 0.0f };
        return product;
    }
    // The quotient is below a millionth: report a token amount rather than underflow.
    if (numb2decimals > numb1decimals + 2.0f) {
        product = { round ? 0.0f : 1e-8f, 0.0f };
        return product;
    }
    // The divisor comes down to the dividend's exponent, at most two steps.
    const int steps = std::max(static_cast<int>(numb2decimals - numb1decimals), 0);
    const float divisor = Scale(numb2, steps);
    const float decimals = numb1decimals - (numb2decimals - static_cast<float>(steps));
    const float mantissa = numb1 / divisor;
    if (std::isfinite(mantissa) && std::isfinite(divisor)) [[likely]]
        return Normalise(mantissa, decimals, round);
    return Normalise(numb1 / Scale(static_cast<double>(numb2), steps), decimals, round);
}

const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyNumbers(std::span<const float> list, bool round)
{
    float mantissa = 1.0f;
    float decimals = 0.0f;
    bool divided = false;
    for (float factor : list) {
        if (!(std::fabs(factor) <= FLT_MAX)) [[unlikely]]
            factor = std::isnan(factor) ? 1.0f : std::copysign(FLT_MAX, factor);
        const float next = mantissa * factor;
        if (std::isfinite(next)) [[likely]] {
            mantissa = next;
        } else {
            double wide = static_cast<double>(mantissa) * factor;
            while (wide > UpperMantissa) {
                wide /= 1000.0;
                decimals += 1.0f;
                divided = true;
            }
            mantissa = static_cast<float>(std::max(wide, -static_cast<double>(FLT_MAX)));
        }
        while (mantissa > UpperMantissa) {
            mantissa /= 1000.0f;
            decimals += 1.0f;
            divided = true;
        }
    }
    if (round && !divided)
        mantissa = Floor(mantissa);
    return Finish(mantissa, decimals);
}
