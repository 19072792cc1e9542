#include "core/numbers/BigNumber.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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

TEST_F(BigNumberTest, MultiplyAndDivide)
{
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
    const Case cases[] = {
        { {}, false, 1, 0 },
        { { 20000, 3 }, false, 60, 1 },
        { { 1.5f, 2.5f }, true, 3, 0 },       // 3.75 floored
        { { 0.5f }, false, 0.5f, 0 },         // no downward step
        { { 20000, 1.25f }, true, 25, 1 },    // divided: no floor
        { { 100, 100, 100 }, false, 1000, 1 }, // 10^6 -> 1000 K
    };
    for (const auto& c : cases) {
        auto& r = calc.MultiplyNumbers(std::span<const float>(c.factors), c.round);
        EXPECT_FLOAT_EQ(r[0], c.mantissa);
        EXPECT_EQ(r[1], c.exponent);
    }
}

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
    EXPECT_TRUE(IsAtLeast(10, 2, 9999, 1));
    EXPECT_FALSE(IsAtLeast(9999, 1, 10, 2));
    EXPECT_TRUE(IsAtLeast(5, 1, 5, 1));
    EXPECT_FALSE(IsAtLeast(4.9f, 1, 5, 1));
}

} // namespace
