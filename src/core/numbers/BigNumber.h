#pragma once

#include <array>
#include <initializer_list>
#include <span>

// Amounts that grow without bound are a 32-bit float mantissa with a thousands
// exponent: value = mantissa * 1000^exponent. Callers hold the two halves in a
// pair of fields (`coins` / `coinsDecimals`).
//
// Every operation writes its result into this calculator's `product` (mantissa,
// exponent as a whole float) and returns it; the caller copies both halves at once
// before its next operation. Nothing here allocates, so the frame loop can use it.
class BigNumberCalculator {
public:
    using Pair = std::array<float, 2>;

    // numb1 + numb2 when `add`, numb1 - numb2 otherwise.
    const Pair& AddOrSubtractNumbers(float numb1, float numb1decimals, float numb2, float numb2decimals, bool add, bool round);
    // numb1 * numb2 when `multiply`, numb1 / numb2 otherwise.
    const Pair& MultiplyNumbers(float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round);
    // The product of plain factors (bonus multipliers), as a big number.
    const Pair& MultiplyNumbers(std::span<const float> list, bool round);
    const Pair& MultiplyNumbers(std::initializer_list<float> list, bool round)
    {
        return MultiplyNumbers(std::span<const float>(list.begin(), list.size()), round);
    }

    Pair product {};

private:
    const Pair& Normalise(float mantissa, float decimals, bool round);
};

// x is at least y. Exact only for numbers in normal form, which every operation
// above produces (the early exits of add and divide aside).
constexpr bool IsAtLeast(float xMantissa, int xDecimals, float yMantissa, int yDecimals)
{
    return xDecimals > yDecimals || (xDecimals == yDecimals && xMantissa >= yMantissa);
}
