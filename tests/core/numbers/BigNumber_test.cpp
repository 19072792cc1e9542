/*
 * Checks the arithmetic on amounts kept as a mantissa and an exponent that counts steps of 1000,
 * so 11 at exponent 1 is 11,000. Tables of operands run through AddOrSubtractNumbers and
 * MultiplyNumbers, first with ordinary values, then with infinities, NaN, and huge or fractional
 * exponents. Each call writes its answer into one shared pair, so the loops read a result before
 * making the next call. The last test covers IsAtLeast, which compares two amounts.
 */
#include "core/numbers/BigNumber.h"

#include "core/numbers/BigNumberFastPaths.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// `m1` at `e1` is the left operand, `m2` at `e2` the right. `addOrMultiply` false means subtract
// or divide, depending on the method the table is fed to; `round` asks for a floored mantissa.
struct BinaryCase {
    const char* what;
    float m1, e1, m2, e2;
    bool addOrMultiply, round;
    float mantissa, exponent;
};

class BigNumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetEcho(false);
        engine::Debug::ClearCapture();
    }
    BigNumberCalculator calc;
};

TEST_F(BigNumberTest, AddAndSubtract)
{
    // A mantissa above 10000 steps up and one below 10 steps down: 9000 + 2000 is 11 at 1, and 5 -
    // 4 at exponent 1 is 1000 at 0. A negative result goes down to exponent 0, so -1 at 2 is
    // -1,000,000. A sum divided on overflow keeps its fraction even with `round`: 600,500 is 600.5
    // at 1. When one operand is dropped, the other comes back as it was, 3 at 5.
    const BinaryCase cases[] = {
        { "small addend dropped", 5, 0, 3, 5, true, false, 3, 5 },
        { "small addend dropped, other side", 3, 5, 5, 0, true, false, 3, 5 },
        { "small subtrahend dropped", 3, 5, 5, 0, false, false, 3, 5 },
        { "large subtrahend negated", 5, 0, 3, 5, false, false, -3, 5 },
        { "overflow divides, no floor", 9000, 0, 2000, 0, true, true, 11, 1 },
        { "divided result keeps fraction", 600, 1, 500, 0, true, true, 600.5f, 1 },
        { "shrinks to exponent 0", 5, 1, 4, 1, false, true, 1000, 0 },
        { "negative stays at exponent 0", 1, 0, 2, 0, false, false, -1, 0 },
        { "negative carries everything down", 5, 2, 6, 2, false, false, -1000000, 0 },
        { "rounding floors", 12.7f, 0, 0.2f, 0, true, true, 12, 0 },
        { "no rounding keeps fraction", 12.7f, 0, 0.2f, 0, true, false, 12.9f, 0 },
        { "three exponents apart still aligns", 1, 3, 500, 0, true, false, 1000.0005f, 2 },
        { "10000 itself stays", 5000, 0, 5000, 0, true, false, 10000, 0 },
        { "10 itself stays", 20, 1, 10, 1, false, false, 10, 1 },
    };
    for (const auto& c : cases) {
        auto& r = calc.AddOrSubtractNumbers(c.m1, c.e1, c.m2, c.e2, c.addOrMultiply, c.round);
        EXPECT_FLOAT_EQ(r[0], c.mantissa) << c.what;
        EXPECT_EQ(r[1], c.exponent) << c.what;
    }
}

TEST_F(BigNumberTest, SubtractingTheLargerLogsAndGoesOn)
{
    calc.AddOrSubtractNumbers(1, 0, 2, 0, false, false);
    EXPECT_TRUE(engine::Debug::Contains("N2 is higher"));
    engine::Debug::ClearCapture();
    calc.AddOrSubtractNumbers(2, 0, 1, 0, false, false);
    EXPECT_FALSE(engine::Debug::Contains("N2 is higher"));
}

TEST_F(BigNumberTest, ARunOfSubtractionsPastZeroLogsOnce)
{
    auto count = [] {
        int n = 0;
        for (const auto& line : engine::Debug::Captured())
            n += line.text == "N2 is higher";
        return n;
    };
    // Each subtraction goes below zero, yet one line is kept, because a repeat is held back while
    // the same line is the latest. A different line in between ends the run.
    for (int bite = 0; bite < 3; ++bite)
        calc.AddOrSubtractNumbers(1, 0, 2, 0, false, true);
    EXPECT_EQ(count(), 1);
    engine::Debug::Log("Graphics: test device");
    calc.AddOrSubtractNumbers(1, 0, 2, 0, false, true);
    EXPECT_EQ(count(), 2) << "after another line, the next run logs again";
    EXPECT_EQ(engine::Debug::Captured().back().text, "N2 is higher");
}

TEST_F(BigNumberTest, MultiplyAndDivide)
{
    // 5000 * 3 = 15000 at exponent 1 + 2 = 3 steps up to 15 at 4. In a division the exponents
    // subtract: 50 at 4 by 5 at 1 is 10 at 3. The result does not go below exponent 0, so
    // 30,000,000 / 3,000,000,000 stays 0.01 there. A zero divisor gives 0, not infinity.
    const BinaryCase cases[] = {
        { "product normalised", 5000, 1, 3, 2, true, false, 15, 4 },
        { "product floored", 2.5f, 0, 3, 0, true, true, 7, 0 },
        { "divide by zero mantissa", 5, 3, 0, 1, false, false, 0, 0 },
        { "tiny quotient", 5, 0, 1, 3, false, false, 1e-8f, 0 },
        { "tiny quotient rounded away", 5, 0, 1, 3, false, true, 0, 0 },
        { "quotient below 10 goes down", 5, 1, 2, 1, false, false, 2.5f, 0 },
        { "quotient floored", 5, 1, 2, 1, false, true, 2, 0 },
        { "divisor aligned down", 30, 2, 3, 3, false, false, 0.01f, 0 },
        { "exponent of the dividend kept", 50, 4, 5, 1, false, false, 10, 3 },
    };
    for (const auto& c : cases) {
        auto& r = calc.MultiplyNumbers(c.m1, c.e1, c.m2, c.e2, c.addOrMultiply, c.round);
        EXPECT_FLOAT_EQ(r[0], c.mantissa) << c.what;
        EXPECT_EQ(r[1], c.exponent) << c.what;
    }
}

TEST_F(BigNumberTest, ListProduct)
{
    struct Case {
        std::vector<float> factors;
        bool round;
        float mantissa, exponent;
    };
    // An empty list gives 1, the neutral factor. Products above 10000 step up, so 20000 * 3 =
    // 60000 is 60 at 1.
    const Case cases[] = {
        { {}, false, 1, 0 },
        { { 20000, 3 }, false, 60, 1 },
        { { 1.5f, 2.5f }, true, 3, 0 },        // 3.75 floored
        { { 0.5f }, false, 0.5f, 0 },          // no downward step
        { { 20000, 1.25f }, true, 25, 1 },     // divided: no floor
        { { 100, 100, 100 }, false, 1000, 1 }, // 10^6 -> 1000 K
    };
    for (const auto& c : cases) {
        auto& r = calc.MultiplyNumbers(std::span<const float>(c.factors), c.round);
        EXPECT_FLOAT_EQ(r[0], c.mantissa);
        EXPECT_EQ(r[1], c.exponent);
    }
}

// Amounts that overflowed, were never set, or carry a runaway exponent must still
// give an answer, and a finite one: NaN counts as nothing, infinity as the largest
// float, exponents are held within MaxDecimals.
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Max = BigNumberCalculator::MaxDecimals;

void ExpectPair(const BigNumberCalculator::Pair& r, float mantissa, float exponent, const char* what)
{
    ASSERT_TRUE(std::isfinite(r[0])) << what;
    // The margin is one part in 100,000 of the expected value, for what repeated scaling loses.
    // For an expected 0 it shrinks to nothing, so 0 must match exactly.
    EXPECT_NEAR(r[0], mantissa, std::fabs(mantissa) * 1e-5f) << what;
    EXPECT_EQ(r[1], exponent) << what;
}

TEST_F(BigNumberTest, OutOfRangeOperandsEndInADefinedValue)
{
    // The largest float is about 3.40282347e38, which is 340.282347 at exponent 12. Negative
    // amounts do not step up, so minus infinity ends as -FLT_MAX at 0. Above 16777216 a float
    // skips odd whole numbers, so counting up by 1 would stall; holding both exponents at Max
    // makes them equal, and 5 + 5 gives 10.
    const BinaryCase adds[] = {
        { "infinity is the largest float", Inf, 0, 5, 0, true, false, 340.282347f, 12 },
        { "NaN counts as nothing", NaN, 0, 5, 0, true, false, 5, 0 },
        { "NaN subtrahend", 5, 0, NaN, 0, false, true, 5, 0 },
        { "minus infinity stays the most negative float", -Inf, 0, 5, 0, true, false, -FLT_MAX, 0 },
        { "infinity minus infinity", Inf, 0, Inf, 0, false, false, 0, 0 },
        { "twice the largest float", FLT_MAX, 0, FLT_MAX, 0, true, false, 680.564694f, 12 },
        { "aligning would overflow", FLT_MAX, 3, FLT_MAX, 0, true, false, 340.282347f, 15 },
        { "exponents a float cannot step through", 5, 16777218, 5, 16777216, true, false, 10, Max },
        { "negative too large to carry down", 5, 20, 6, 20, false, false, -FLT_MAX, 0 },
        { "runaway negative", 5, 1e30f, 6, 1e30f, false, false, -FLT_MAX, 0 },
        { "nothing at a huge exponent", 0, Max, 0, Max, true, false, 0, 0 },
        { "NaN exponent counts as 0", 5, NaN, 5, 0, true, false, 10, 0 },
        { "infinite exponent is held", 5, Inf, 5, 0, true, false, 5, Max },
        { "minus infinite exponent is held", 5, -Inf, 5, 0, true, false, 5, 0 },
    };
    for (const auto& c : adds)
        ExpectPair(calc.AddOrSubtractNumbers(c.m1, c.e1, c.m2, c.e2, c.addOrMultiply, c.round), c.mantissa, c.exponent, c.what);

    // The largest float squared is about 1.15792e77, or 115.792 at 25, so the excess has to move
    // into the exponent. 3.4e35 * 3060 = 1.0404e39 at 1 becomes 1040.4 at 13. Once the exponent is
    // at Max, the mantissa stops at 10000.
    const BinaryCase products[] = {
        { "infinity times two", Inf, 0, 2, 0, true, false, 680.564694f, 12 },
        { "NaN times five", NaN, 0, 5, 0, true, true, 0, 0 },
        { "largest float squared", FLT_MAX, 0, FLT_MAX, 0, true, false, 115.792089f, 25 },
        { "a wide bonus times a level", 3.4e35f, 1, 3060, 0, true, true, 1040.4f, 13 },
        { "past the largest exponent saturates", 5, Max, 5, Max, true, false, 10000, Max },
        { "infinity halved", Inf, 0, 2, 0, false, false, 170.141173f, 12 },
        { "divided by infinity", 5, 0, Inf, 0, false, false, 5 / FLT_MAX, 0 },
        { "divided by NaN is a zero divisor", 5, 0, NaN, 0, false, false, 0, 0 },
        { "NaN divided", NaN, 0, 5, 0, false, false, 0, 0 },
        { "divided by the smallest float", FLT_MAX, 2, std::numeric_limits<float>::denorm_min(), 0, false, false, 242.8336f, 29 },
        { "aligning the divisor would overflow", 5, 0, FLT_MAX, 2, false, false, 5 / FLT_MAX / 1e6f, 0 },
    };
    for (const auto& c : products)
        ExpectPair(calc.MultiplyNumbers(c.m1, c.e1, c.m2, c.e2, c.addOrMultiply, c.round), c.mantissa, c.exponent, c.what);

    struct ListCase {
        const char* what;
        std::vector<float> factors;
        float mantissa, exponent;
    };
    // NaN means something else in a list: it is passed over like a factor of 1, so { NaN, 3 }
    // gives 3, while NaN times 5 above gives 0.
    const ListCase lists[] = {
        { "infinite factor", { Inf, 2 }, 680.564694f, 12 },
        { "NaN factor adds no bonus", { NaN, 3 }, 3, 0 },
        { "largest float squared", { FLT_MAX, FLT_MAX }, 115.792089f, 25 },
        { "minus infinity doubled", { -Inf, 2 }, -FLT_MAX, 0 },
    };
    for (const auto& c : lists)
        ExpectPair(calc.MultiplyNumbers(std::span<const float>(c.factors), false), c.mantissa, c.exponent, c.what);
}

// Callers pass whole exponents; one with a fraction (a damaged value, a future
// formula) may round differently but must still end in an amount the game can hold.
TEST_F(BigNumberTest, ExponentsWithAFractionStillEndInAnAmount)
{
    // The pairs put a fraction on either side or both, just under a whole number, below zero, next
    // to zero and at large values.
    const float exponents[][2] = {
        { 0.5f, 0 },
        { 3.5f, 0 },
        { 0, 3.5f },
        { 2.9999998f, 0 },
        { -0.5f, 2 },
        { 1.5f, 1.5f },
        { 1e-45f, 1 },
        { 27.5f, 27.5f },
        { 499996.5f, 499996 },
        { -499996.5f, 499996.5f },
    };
    const float mantissas[] = { 5, 9999, -20, 0 };
    for (const auto& e : exponents)
        for (float m1 : mantissas)
            for (float m2 : mantissas)
                for (int flags = 0; flags < 8; ++flags) {
                    // Three bits cover the eight variants: 1 adds or multiplies, 2 rounds, 4 picks
                    // MultiplyNumbers. So 6 is a division with rounding.
                    const bool first = flags & 1, round = flags & 2;
                    const auto& r = (flags & 4) ? calc.MultiplyNumbers(m1, e[0], m2, e[1], first, round)
                                                : calc.AddOrSubtractNumbers(m1, e[0], m2, e[1], first, round);
                    ASSERT_TRUE(std::isfinite(r[0]) && std::fabs(r[1]) <= Max)
                        << m1 << " at " << e[0] << ", " << m2 << " at " << e[1] << ", flags " << flags << ": " << r[0] << " at " << r[1];
                }
}

// Both references name the same pair, so the sum 2 is gone once the product is 6. A caller that
// needs two results must copy the first before asking for the second.
TEST_F(BigNumberTest, EveryOperationReturnsTheSharedPair)
{
    auto& a = calc.AddOrSubtractNumbers(1, 0, 1, 0, true, false);
    auto& b = calc.MultiplyNumbers(2, 0, 3, 0, true, false);
    EXPECT_EQ(&a, &calc.product);
    EXPECT_EQ(&b, &calc.product);
    EXPECT_FLOAT_EQ(a[0], 6); // overwritten by the second operation
}

TEST(BigNumberCompare, ExponentFirstThenMantissa)
{
    // 10 at 2 is 10,000,000 and 9999 at 1 is 9,999,000, so the larger exponent wins despite the
    // smaller mantissa. This order relies on mantissas being kept in range. Equal amounts count as
    // at least.
    EXPECT_TRUE(IsAtLeast(10, 2, 9999, 1));
    EXPECT_FALSE(IsAtLeast(9999, 1, 10, 2));
    EXPECT_TRUE(IsAtLeast(5, 1, 5, 1));
    EXPECT_FALSE(IsAtLeast(4.9f, 1, 5, 1));
}

} // namespace
