#pragma once

#include "engine/Debug.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

// Amounts that grow without bound are a 32-bit float mantissa with a thousands
// exponent: value = mantissa * 1000^exponent. Callers hold the two halves in a
// pair of fields (`coins` / `coinsDecimals`).
//
// Every operation writes its result into this calculator's `product` (mantissa,
// exponent as a whole float) and returns it; the caller copies both halves at once
// before its next operation. Nothing here allocates, so the frame loop can use it.
//
// Every operation ends, and every result is finite, whatever it is given:
// - a NaN mantissa counts as 0 (an amount nobody can read is no amount), an infinite
//   one as the largest float of its sign (it was too big, so it stays as big as a float
//   holds); a NaN exponent counts as 0 and an exponent is held within +-MaxDecimals;
// - a plain factor of the list product that is NaN counts as 1 (it adds no bonus), an
//   infinite one as the largest float of its sign;
// - an intermediate that would leave the float range is worked out in double, so huge
//   but finite operands (a level bonus of 10^35, say) still give the right result;
// - a result beyond MaxDecimals saturates at (10000, MaxDecimals), one below
//   -MaxDecimals is 0; a negative result too large to carry down to exponent 0 ends
//   at the most negative float, exponent 0, so it still compares below every
//   non-negative amount;
// - the debug line "N2 is higher" is written once for a run of such subtractions in a
//   row (while it is still the newest line of the log), not once per subtraction.
class BigNumberCalculator {
public:
    using Pair = std::array<float, 2>;

    // 1000^1000000 is far beyond any amount the game reaches; exponents stay whole
    // numbers a float holds exactly, and fit a 32-bit int.
    static constexpr float MaxDecimals = 1'000'000.0f;

    // These two are inline, defined in BigNumberFastPaths.h: a file that calls them
    // includes it (the compiler warns of one that does not).
    // numb1 + numb2 when `add`, numb1 - numb2 otherwise.
    inline const Pair& AddOrSubtractNumbers(float numb1, float numb1decimals, float numb2, float numb2decimals, bool add, bool round);
    // numb1 * numb2 when `multiply`, numb1 / numb2 otherwise.
    inline const Pair& MultiplyNumbers(float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round);
    // The product of plain factors (bonus multipliers), as a big number.
    const Pair& MultiplyNumbers(std::span<const float> list, bool round);
    const Pair& MultiplyNumbers(std::initializer_list<float> list, bool round)
    {
        return MultiplyNumbers(std::span<const float>(list.begin(), list.size()), round);
    }

    Pair product {};

private:
    // Every case, however rare: what the inline paths below hand over to.
    const Pair& AddOrSubtractAnyNumbers(float numb1, float numb1decimals, float numb2, float numb2decimals, bool add, bool round);
    const Pair& MultiplyAnyNumbers(float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round);
    // The fast paths' own steps (BigNumberFastPaths.h).
    template <class T>
    inline const Pair& Carried(T mantissa, float decimals, bool round);
    inline const Pair& Normalised(float mantissa, float decimals, bool round);
    inline const Pair& CarriedUp(float mantissa, float decimals, bool round);
    template <class T>
    inline const Pair& CarriedDown(T mantissa, std::int64_t steps, bool round);
    const Pair& Set(float mantissa, float decimals)
    {
        product = { mantissa, decimals };
        return product;
    }
    // The line is written unless it is still the newest; Debug::Changes tells that
    // without reading the log.
    static void LogN2IsHigherOnce()
    {
        if (engine::Debug::Changes() != m_n2LoggedAt)
            LogN2IsHigher();
    }
    // The same, the count read first: in a run of bites past zero the line is still the
    // newest, so the branch goes the same way every time, whatever the amounts.
    static void LogN2IsHigherIf(bool n2IsHigher)
    {
        if (engine::Debug::Changes() != m_n2LoggedAt && n2IsHigher)
            LogN2IsHigher();
    }
    static void LogN2IsHigher();
    static inline std::uint64_t m_n2LoggedAt = ~std::uint64_t { 0 };

    template <class T>
    const Pair& Normalise(T mantissa, float decimals, bool round);
    template <class T>
    bool Aligned(T numb1, float numb1decimals, T numb2, float numb2decimals, bool add, bool round);
    const Pair& Finish(float mantissa, float decimals);
};

// x is at least y. Exact only for numbers in normal form, which every operation
// above produces (the early exits of add and divide aside).
constexpr bool IsAtLeast(float xMantissa, int xDecimals, float yMantissa, int yDecimals)
{
    // Bitwise, not short-circuit: no branch for random magnitudes to mispredict.
    return (xDecimals > yDecimals) | ((xDecimals == yDecimals) & (xMantissa >= yMantissa));
}
