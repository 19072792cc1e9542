#include "core/numbers/BigNumber.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float UpperMantissa = 10000.0f;
constexpr float LowerMantissa = 10.0f;
constexpr float MaxDecimals = BigNumberCalculator::MaxDecimals;

// NaN fails both comparisons, so one test covers NaN, infinity and a runaway exponent.
bool Ordinary(float mantissa, float decimals)
{
    return std::fabs(mantissa) <= FLT_MAX && std::fabs(decimals) <= MaxDecimals;
}

void MakeOrdinary(float& mantissa, float& decimals)
{
    if (Ordinary(mantissa, decimals))
        return;
    mantissa = std::isnan(mantissa) ? 0.0f : std::clamp(mantissa, -FLT_MAX, FLT_MAX);
    decimals = std::isnan(decimals) ? 0.0f : std::clamp(decimals, -MaxDecimals, MaxDecimals);
}

template <class T>
void Align(T& numb1, float& numb1decimals, T& numb2, float& numb2decimals)
{
    while (numb1decimals > numb2decimals) {
        numb1decimals -= 1.0f;
        numb1 *= 1000.0f;
    }
    while (numb2decimals > numb1decimals) {
        numb2decimals -= 1.0f;
        numb2 *= 1000.0f;
    }
}

} // namespace

const BigNumberCalculator::Pair& BigNumberCalculator::Finish(float mantissa, float decimals)
{
    if (decimals > MaxDecimals)
        product = { UpperMantissa, MaxDecimals };
    else if (decimals < -MaxDecimals)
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
    while (mantissa > UpperMantissa) {
        mantissa /= 1000.0f;
        decimals += 1.0f;
        divided = true;
    }
    if (!divided) {
        if (mantissa == 0) {
            // Carrying nothing down ends at nothing; no need to walk the exponent.
            if (decimals > 0.0f)
                decimals = 0.0f;
        } else {
            while (decimals > 0.0f && mantissa < LowerMantissa) {
                const T next = mantissa * 1000.0f;
                if (next < -FLT_MAX) {
                    mantissa = -FLT_MAX;
                    decimals = 0.0f;
                    break;
                }
                mantissa = next;
                decimals -= 1.0f;
            }
        }
        // A divided result keeps its fraction: it is what is left of the lower digits.
        if (round)
            mantissa = std::floor(mantissa);
    }
    return Finish(static_cast<float>(std::max<T>(mantissa, -FLT_MAX)), decimals);
}

// False, with `product` untouched, when a float intermediate overflowed (never in double).
template <class T>
bool BigNumberCalculator::Aligned(T numb1, float numb1decimals, T numb2, float numb2decimals, bool add, bool round)
{
    Align(numb1, numb1decimals, numb2, numb2decimals);
    const T mantissa = add ? numb1 + numb2 : numb1 - numb2;
    if (!std::isfinite(mantissa))
        return false;
    if (!add && numb2 > numb1)
        engine::Debug::Log("N2 is higher");
    Normalise(mantissa, numb1decimals, round);
    return true;
}

const BigNumberCalculator::Pair& BigNumberCalculator::AddOrSubtractNumbers(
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
    if (!Aligned(numb1, numb1decimals, numb2, numb2decimals, add, round))
        Aligned<double>(numb1, numb1decimals, numb2, numb2decimals, add, round);
    return product;
}

const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round)
{
    MakeOrdinary(numb1, numb1decimals);
    MakeOrdinary(numb2, numb2decimals);
    if (multiply) {
        const float mantissa = numb1 * numb2;
        if (std::isfinite(mantissa))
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
    float divisor = numb2;
    float divisorDecimals = numb2decimals;
    while (divisorDecimals > numb1decimals) {
        divisorDecimals -= 1.0f;
        divisor *= 1000.0f;
    }
    const float mantissa = numb1 / divisor;
    if (std::isfinite(mantissa) && std::isfinite(divisor))
        return Normalise(mantissa, numb1decimals - divisorDecimals, round);
    double wide = numb2;
    for (divisorDecimals = numb2decimals; divisorDecimals > numb1decimals; divisorDecimals -= 1.0f)
        wide *= 1000.0;
    return Normalise(numb1 / wide, numb1decimals - divisorDecimals, round);
}

const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyNumbers(std::span<const float> list, bool round)
{
    float mantissa = 1.0f;
    float decimals = 0.0f;
    bool divided = false;
    for (float factor : list) {
        if (!(std::fabs(factor) <= FLT_MAX))
            factor = std::isnan(factor) ? 1.0f : std::copysign(FLT_MAX, factor);
        const float next = mantissa * factor;
        if (std::isfinite(next)) {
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
        mantissa = std::floor(mantissa);
    return Finish(mantissa, decimals);
}
