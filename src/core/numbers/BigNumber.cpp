#include "core/numbers/BigNumber.h"

#include "engine/Debug.h"

#include <cmath>

namespace {

constexpr float UpperMantissa = 10000.0f;
constexpr float LowerMantissa = 10.0f;

} // namespace

const BigNumberCalculator::Pair& BigNumberCalculator::Normalise(float mantissa, float decimals, bool round)
{
    bool divided = false;
    while (mantissa > UpperMantissa) {
        mantissa /= 1000.0f;
        decimals += 1.0f;
        divided = true;
    }
    if (!divided) {
        while (decimals > 0.0f && mantissa < LowerMantissa) {
            mantissa *= 1000.0f;
            decimals -= 1.0f;
        }
        // A divided result keeps its fraction: it is what is left of the lower digits.
        if (round)
            mantissa = std::floor(mantissa);
    }
    product = { mantissa, decimals };
    return product;
}

const BigNumberCalculator::Pair& BigNumberCalculator::AddOrSubtractNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool add, bool round)
{
    // More than three thousands-exponents apart, the smaller addend is below float precision.
    if (numb1decimals > numb2decimals + 3.0f) {
        product = { numb1, numb1decimals };
        return product;
    }
    if (numb2decimals > numb1decimals + 3.0f) {
        product = { add ? numb2 : -numb2, numb2decimals };
        return product;
    }
    while (numb1decimals > numb2decimals) {
        numb1decimals -= 1.0f;
        numb1 *= 1000.0f;
    }
    while (numb2decimals > numb1decimals) {
        numb2decimals -= 1.0f;
        numb2 *= 1000.0f;
    }
    float mantissa;
    if (add) {
        mantissa = numb1 + numb2;
    } else {
        if (numb2 > numb1)
            engine::Debug::Log("N2 is higher");
        mantissa = numb1 - numb2;
    }
    return Normalise(mantissa, numb1decimals, round);
}

const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round)
{
    if (multiply)
        return Normalise(numb1 * numb2, numb1decimals + numb2decimals, round);

    if (numb2 == 0.0f) {
        product = { 0.0f, 0.0f };
        return product;
    }
    // The quotient is below a millionth: report a token amount rather than underflow.
    if (numb2decimals > numb1decimals + 2.0f) {
        product = { round ? 0.0f : 1e-8f, 0.0f };
        return product;
    }
    while (numb2decimals > numb1decimals) {
        numb2decimals -= 1.0f;
        numb2 *= 1000.0f;
    }
    return Normalise(numb1 / numb2, numb1decimals - numb2decimals, round);
}

const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyNumbers(std::span<const float> list, bool round)
{
    float mantissa = 1.0f;
    float decimals = 0.0f;
    bool divided = false;
    for (float factor : list) {
        mantissa *= factor;
        while (mantissa > UpperMantissa) {
            mantissa /= 1000.0f;
            decimals += 1.0f;
            divided = true;
        }
    }
    if (round && !divided)
        mantissa = std::floor(mantissa);
    product = { mantissa, decimals };
    return product;
}
