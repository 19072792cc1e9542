#include "core/numbers/BigNumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(BigNumberText, TextForm)
{
    struct Case {
        float mantissa;
        int exponent;
        const char* text;
    };
    const Case cases[] = {
        { 0.5f, 0, "0" },
        { 5, 0, "5" },
        { 999, 0, "999" },
        { 1000, 0, "1K" },
        { 1050, 0, "1K" },
        { 1500, 0, "1.5K" },
        { 1999, 0, "1.9K" }, // truncated, not rounded
        { 2500, 3, "2.5T" },
        { 10000, 0, "10K" },
        { 12.7f, 1, "12K" },
        { 15, 20, "15*" },
        { 15, 21, "151000*" },
        { 15, 22, "15e66" },
        { 2500, 21, "2.5e66" },
        { 1500, 0, "1.5K" }, // a Jewel count
        { 999999, 0, "999.9K" },
        { 1500000, 0, "1.5M" }, // a plain count past the table
        { -5, 0, "-5" },
        // Out of range: read the way the arithmetic reads it.
        { std::numeric_limits<float>::infinity(), 0, "340.2D" },
        { -std::numeric_limits<float>::infinity(), 0, "-340.2D" },
        { std::numeric_limits<float>::quiet_NaN(), 3, "0B" },
        { 5, std::numeric_limits<int>::max(), "5e6442450941" },
        { 2e6f, std::numeric_limits<int>::max(), "2e6442450947" },
    };
    std::string builder;
    for (const auto& c : cases)
        EXPECT_EQ(BigNumberText::Format(builder, c.mantissa, c.exponent), c.text) << c.mantissa << " e" << c.exponent;
}

TEST(BigNumberText, Tables)
{
    EXPECT_EQ(BigNumberText::StringNumbers()[0], "0");
    EXPECT_EQ(BigNumberText::StringNumbers()[999], "999");
    EXPECT_STREQ(BigNumberText::StringLetters()[0], "");
    EXPECT_STREQ(BigNumberText::StringLetters()[13], "!");
    EXPECT_STREQ(BigNumberText::StringLetters()[22], "e");
}

} // namespace
