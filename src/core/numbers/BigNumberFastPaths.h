#pragma once

#include "core/numbers/BigNumber.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The operations themselves, inline: the frame loop runs them by the thousand on
// amounts in normal form, so that case must cost a few dozen instructions and no
// call. Each works out the cases it can with exactly the arithmetic of the general
// path (BigNumber.cpp), in the same order, and hands everything else over to it: an
// operand that is not finite, an exponent near MaxDecimals, a mantissa past 1e15.
// Exponents are whole numbers (the game holds them as ints), and add, subtract and
// divide make their choices on them as integers: their cost is the count of
// floating-point steps, and this leaves those to the mantissas. An exponent with a
// fraction, which no caller passes, is taken as its truncation for those choices; the
// result may then round otherwise than the general path's, and is still finite.
// Damaged values are repaired when a save is read, so the branches that
// hand over are never taken in play and cost the processor nothing to predict; the
// guards run once, on what the arithmetic made of the operands, not on each operand.
// Branches beat picking among every candidate here: a carry predicted right costs
// nothing, while working out all of them makes every result wait on the longest (a
// chain of a dozen dependent steps lets the processor overlap only two or three
// operations). So the carries are branches, decided on the mantissa itself as soon
// as it is known rather than one loop step after another.
// Inlined at every call, so the flags, which callers pass as constants, select their
// path at compile time.
#if defined(__GNUC__)
#define BIGNUMBER_INLINE [[gnu::always_inline]] inline
#else
#define BIGNUMBER_INLINE inline
#endif

namespace bignumber_detail {

constexpr float UpperMantissa = 10000.0f;
constexpr float LowerMantissa = 10.0f;
// The largest mantissas that one, two and three carries up bring to UpperMantissa or
// below (Thousandth rounds, so these were found by trying every float, not worked out).
constexpr float OneCarry = 1e7f;
constexpr float TwoCarries = 1e10f;
constexpr float ThreeCarries = 0x1.2309cep+43f; // just below 1e13
// The choices on a mantissa are made on its bits, in the integer registers, so they
// cost the floating-point ones nothing (those are what these operations wait on): a
// positive float's bits order as its value. From LowerMantissa to ThreeCarries, what
// CarriedUp takes; a negative number, NaN and infinity are outside by their bits too.
inline bool InCarriedUpRange(float x)
{
    constexpr std::uint32_t low = std::bit_cast<std::uint32_t>(LowerMantissa);
    return std::bit_cast<std::uint32_t>(x) - low <= std::bit_cast<std::uint32_t>(ThreeCarries) - low;
}
// Exponents this far inside MaxDecimals cannot reach it in the few carries below,
// so no result needs saturating.
constexpr float QuickDecimals = BigNumberCalculator::MaxDecimals - 8.0f;

inline bool Finite(float x) { return std::fabs(x) <= FLT_MAX; } // NaN fails too

// Both exponents within +-bound, by their bits: without the sign, a float's bits
// order as its value, and the bits of both or'ed together are at least those of the
// larger. An exponent that is not finite has every exponent bit set, so it fails; a
// pair that merely shares high bits may fail too, which only sends it the long way.
// (Multiply's guard: it makes no other choice on its exponents.)
inline bool ExponentsWithin(float e1, float e2, float bound)
{
    return ((std::bit_cast<std::uint32_t>(e1) | std::bit_cast<std::uint32_t>(e2)) << 1) <= (std::bit_cast<std::uint32_t>(bound) << 1);
}

// c ? a : b, by bits: the processor never has to guess c.
inline float Pick(bool c, float a, float b)
{
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

// x / 1000 without the latency of a division. For a float, the double product by
// 0.001 rounds to exactly the float quotient: checked for every float from 10000 up,
// the only ones a carry divides (their quotients lie at least 2^-31 away from a
// rounding boundary, far beyond the product's error of 2^-53).
inline float Thousandth(float x) { return static_cast<float>(static_cast<double>(x) * 0.001); }

// Floor with no branch: below 2^23 the truncation is exact, from there on every
// float (and infinity) is already whole. In SSE registers throughout where there are
// some: a trip through the integer registers and back costs more than the rest.
inline float Floor(float x)
{
#if defined(__SSE2__)
    const __m128 value = _mm_set1_ps(x); // a broadcast: _mm_set_ss clears the upper lanes through an integer register
    const __m128 sign = _mm_set_ss(-0.0f);
    const __m128 small = _mm_cmplt_ss(_mm_andnot_ps(sign, value), _mm_set_ss(8388608.0f));
    const __m128 safe = _mm_and_ps(value, small);
    __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(safe));
    whole = _mm_sub_ss(whole, _mm_and_ps(_mm_cmplt_ss(safe, whole), _mm_set_ss(1.0f)));
    whole = _mm_or_ps(_mm_andnot_ps(sign, whole), _mm_and_ps(sign, value)); // the sign keeps floor(-0) at -0
    return _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(small, whole), _mm_andnot_ps(small, value)));
#else
    const bool small = std::fabs(x) < 8388608.0f;
    const float safe = Pick(small, x, 0.0f);
    std::int32_t whole = static_cast<std::int32_t>(safe);
    whole -= static_cast<float>(whole) > safe;
    return Pick(small, std::copysign(static_cast<float>(whole), x), x); // the sign keeps floor(-0) at -0
#endif
}

// The floor of a float from 0 to 2^31: its truncation (in SSE registers where there
// are some, which spares two trips through the integer registers).
inline float Truncated(float x)
{
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_set1_ps(x))));
#else
    return static_cast<float>(static_cast<std::int32_t>(x));
#endif
}

// Multiplying by 1 is exact, so scaling by a row of this table is the same as
// multiplying by 1000 that many times, one rounding after another.
inline constexpr float Thousands[4][3] = { { 1, 1, 1 }, { 1000, 1, 1 }, { 1000, 1000, 1 }, { 1000, 1000, 1000 } };

template <class T>
T Scale(T value, int steps)
{
    return value * T(Thousands[steps][0]) * T(Thousands[steps][1]) * T(Thousands[steps][2]);
}

// The alignment of two addends by the difference of their exponents (+3): the one
// with the larger exponent is multiplied by 1000 that many times, one rounding
// after another (multiplying by 1 is exact), and the sum takes the smaller exponent,
// `steps` below numb1's. A row is 32 bytes, so it is found with one shift.
struct AlignmentRow {
    float scale1[3];
    float scale2[3];
    float steps;
    float unused;
};
inline constexpr AlignmentRow Alignment[7] = {
    { { 1, 1, 1 }, { 1000, 1000, 1000 }, 0, 0 },
    { { 1, 1, 1 }, { 1000, 1000, 1 }, 0, 0 },
    { { 1, 1, 1 }, { 1000, 1, 1 }, 0, 0 },
    { { 1, 1, 1 }, { 1, 1, 1 }, 0, 0 },
    { { 1000, 1, 1 }, { 1, 1, 1 }, 1, 0 },
    { { 1000, 1000, 1 }, { 1, 1, 1 }, 2, 0 },
    { { 1000, 1000, 1000 }, { 1, 1, 1 }, 3, 0 },
};

// An exponent as an integer, truncated. One that is not finite or not below 2^62
// comes out as the most negative integer, which BothWithin turns away.
inline std::int64_t WholeExponent(float decimals)
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
    return _mm_cvttss_si64(_mm_set1_ps(decimals)); // the processor's own answer for those
#else
    return std::fabs(decimals) < 0x1p62f ? static_cast<std::int64_t>(decimals) : INT64_MIN;
#endif
}

// Both within +-QuickDecimals / 2, so that their sum and the few carries a result
// takes stay inside QuickDecimals: one compare, on the larger distance from the bottom.
inline bool BothWithin(std::int64_t exponent1, std::int64_t exponent2)
{
    constexpr std::int64_t half = static_cast<std::int64_t>(QuickDecimals / 2);
    return std::max(static_cast<std::uint64_t>(exponent1 + half), static_cast<std::uint64_t>(exponent2 + half))
        <= static_cast<std::uint64_t>(2 * half);
}

// 1000^k for the carry of a negative result down to exponent 0. From 1000^28 on every
// nonzero float mantissa leaves the float range, so the last entry stands for all of
// them: times the smallest float it is still beyond the largest.
constexpr int NegativeCarryLimit = 28;
struct Powers {
    double value[NegativeCarryLimit + 1];
    constexpr Powers()
        : value {}
    {
        double p = 1;
        for (int k = 0; k < NegativeCarryLimit; ++k, p *= 1000.0)
            value[k] = p;
        value[NegativeCarryLimit] = 1e300;
    }
};
inline constexpr Powers PowersOfThousand;

// The steps of 1 a loop takes to bring a positive exponent to 0 or below: rounded up.
inline int StepsUp(float decimals)
{
    const int whole = static_cast<int>(decimals);
    return whole + (static_cast<float>(whole) < decimals);
}

} // namespace bignumber_detail

// Nothing carries down to nothing; a negative result takes its whole value to
// exponent 0 in one scaling in double, the exponent rounded up as the steps of a
// loop would count it; too negative for a float, it ends at the most negative float,
// still below every amount that is not negative. `decimals` is within MaxDecimals.
template <class T>
BIGNUMBER_INLINE const BigNumberCalculator::Pair& BigNumberCalculator::Carried(T mantissa, float decimals, bool round)
{
    using namespace bignumber_detail;
    return CarriedDown(mantissa, std::min<std::int64_t>(StepsUp(decimals), NegativeCarryLimit), round);
}

BIGNUMBER_INLINE const BigNumberCalculator::Pair& BigNumberCalculator::AddOrSubtractNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool add, bool round)
{
    using namespace bignumber_detail;
    const std::int64_t exponent1 = WholeExponent(numb1decimals);
    const std::int64_t exponent2 = WholeExponent(numb2decimals);
    if (!BothWithin(exponent1, exponent2)) [[unlikely]]
        return AddOrSubtractAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, add, round);
    const std::int64_t difference = exponent1 - exponent2;
    const std::int64_t lowerExponent = std::min(exponent1, exponent2); // the aligned addends'
    // More than three thousands-exponents apart, the smaller addend is below float precision.
    if (difference > 3) {
        if (!Finite(numb1)) [[unlikely]]
            return AddOrSubtractAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, add, round);
        return Set(numb1, numb1decimals);
    }
    if (difference < -3) {
        if (!Finite(numb2)) [[unlikely]]
            return AddOrSubtractAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, add, round);
        return Set(add ? numb2 : -numb2, numb2decimals);
    }
    const AlignmentRow& row = (Alignment + 3)[difference]; // the table starts 3 rows before
    const float scaled1 = numb1 * row.scale1[0] * row.scale1[1] * row.scale1[2];
    const float scaled2 = numb2 * row.scale2[0] * row.scale2[1] * row.scale2[2];
    const float sum = scaled1 + (add ? scaled2 : -scaled2);
    const float decimals = numb1decimals - row.steps;
    if (add) {
        // The sum of two amounts in normal form; anything else takes the general path.
        if (InCarriedUpRange(sum)) [[likely]]
            return CarriedUp(sum, decimals, round);
        return AddOrSubtractAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, add, round);
    }
    // Nothing or less goes to exponent 0 whole (a sum that is finite had finite operands).
    // By the bits: +0, or the sign bit set; minus NaN, set too, fails the bound below.
    const std::uint32_t sumBits = std::bit_cast<std::uint32_t>(sum);
    if (sumBits - 1 >= 0x7fffffffu) {
        if (lowerExponent > 0) {
            if (!(sumBits <= std::bit_cast<std::uint32_t>(-FLT_MAX))) [[unlikely]]
                return AddOrSubtractAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, add, round);
            LogN2IsHigherIf(scaled2 > scaled1);
            // A whole exponent of 1 or more takes as many steps to reach 0.
            return CarriedDown(sum, std::min(lowerExponent, std::int64_t { NegativeCarryLimit }), round);
        }
    } else if (InCarriedUpRange(sum)) [[likely]] {
        return CarriedUp(sum, decimals, round); // numb2 was the smaller: no line
    }
    // Up to 1e15 four carries up are enough.
    if ((!Finite(sum)) | (sum > 1e15f)) [[unlikely]]
        return AddOrSubtractAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, add, round);
    LogN2IsHigherIf(scaled2 > scaled1);
    return Normalised(sum, decimals, round);
}

BIGNUMBER_INLINE const BigNumberCalculator::Pair& BigNumberCalculator::MultiplyNumbers(
    float numb1, float numb1decimals, float numb2, float numb2decimals, bool multiply, bool round)
{
    using namespace bignumber_detail;
    if (multiply) {
        // Half the bound each keeps the sum of the two inside it.
        const bool exponentsInside = ExponentsWithin(numb1decimals, numb2decimals, QuickDecimals / 2);
        const float mantissa = numb1 * numb2; // finite only when both are
        // The product of two amounts in normal form; anything else takes the general path.
        if (exponentsInside & InCarriedUpRange(mantissa)) [[likely]]
            return CarriedUp(mantissa, numb1decimals + numb2decimals, round);
        return MultiplyAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, multiply, round);
    }

    const std::int64_t exponent1 = WholeExponent(numb1decimals);
    const std::int64_t exponent2 = WholeExponent(numb2decimals);
    if (!(BothWithin(exponent1, exponent2) && Finite(numb2))) [[unlikely]]
        return MultiplyAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, multiply, round);
    if (numb2 == 0.0f)
        return Set(0.0f, 0.0f);
    // The quotient is below a millionth: report a token amount rather than underflow.
    if (exponent2 > exponent1 + 2)
        return Set(round ? 0.0f : 1e-8f, 0.0f);
    // The divisor comes down to the dividend's exponent, at most two steps.
    const int steps = static_cast<int>(std::max(exponent2 - exponent1, std::int64_t { 0 }));
    const float divisor = Scale(numb2, steps);
    const float mantissa = numb1 / divisor; // finite only when the dividend is
    if ((!(Finite(mantissa) & Finite(divisor))) | (mantissa > 1e15f)) [[unlikely]]
        return MultiplyAnyNumbers(numb1, numb1decimals, numb2, numb2decimals, multiply, round);
    return Normalised(mantissa, numb1decimals - (numb2decimals - static_cast<float>(steps)), round);
}

// The normal form of a mantissa from LowerMantissa to ThreeCarries: Normalised's loop,
// unrolled, with the count of carries read off the mantissa itself, so each branch
// is decided as soon as the mantissa is known (a whole exponent takes the carries in
// one sum). Such a mantissa never carries down, and the one that stays is positive:
// its truncation is its floor.
BIGNUMBER_INLINE const BigNumberCalculator::Pair& BigNumberCalculator::CarriedUp(float mantissa, float decimals, bool round)
{
    using namespace bignumber_detail;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(mantissa); // positive: ordered as the value
    if (bits > std::bit_cast<std::uint32_t>(TwoCarries))
        return Set(Thousandth(Thousandth(Thousandth(mantissa))), decimals + 3.0f);
    if (bits > std::bit_cast<std::uint32_t>(OneCarry))
        return Set(Thousandth(Thousandth(mantissa)), decimals + 2.0f);
    if (bits > std::bit_cast<std::uint32_t>(UpperMantissa))
        return Set(Thousandth(mantissa), decimals + 1.0f);
    return Set(round ? Truncated(mantissa) : mantissa, decimals);
}

// Carried for a mantissa of nothing or less at a positive exponent, `steps` of them
// (1 to NegativeCarryLimit). Past the float range the conversion gives minus
// infinity, which the bound takes back.
template <class T>
BIGNUMBER_INLINE const BigNumberCalculator::Pair& BigNumberCalculator::CarriedDown(T mantissa, std::int64_t steps, bool round)
{
    using namespace bignumber_detail;
    float carried = static_cast<float>(static_cast<double>(mantissa) * PowersOfThousand.value[steps]);
    // Only a carry of a step or two leaves a fraction (from 2^23 on every float is whole).
    if (round && std::fabs(carried) < 8388608.0f) [[unlikely]]
        carried = Floor(carried);
    // At least the most negative float: carried is never NaN, so std::max is one instruction.
    return Set(std::max(carried, -FLT_MAX), 0.0f);
}

// The normal form of a finite mantissa of at most 1e15 with an exponent inside
// QuickDecimals: the same steps as the general path, as short loops.
BIGNUMBER_INLINE const BigNumberCalculator::Pair& BigNumberCalculator::Normalised(float mantissa, float decimals, bool round)
{
    using namespace bignumber_detail;
    if (mantissa > UpperMantissa) {
        // A divided result keeps its fraction: it is what is left of the lower digits.
        do {
            mantissa = Thousandth(mantissa);
            decimals += 1.0f;
        } while (mantissa > UpperMantissa);
        return Set(mantissa, decimals);
    }
    while ((decimals > 0.0f) & (mantissa < LowerMantissa)) {
        if (mantissa <= 0.0f) // nothing or less: the whole value goes to exponent 0
            return Carried(mantissa, decimals, round);
        mantissa *= 1000.0f;
        decimals -= 1.0f;
    }
    return Set(round ? Floor(mantissa) : mantissa, decimals);
}

#undef BIGNUMBER_INLINE
