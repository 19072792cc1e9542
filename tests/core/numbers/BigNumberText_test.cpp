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
        { 1300, 0, "1.3K" }, // not 1.2K, which 1300 / 1000 in float would give
        { 1700, 2, "1.7B" },
        { 2100, 0, "2.1K" },
        { 1299.99f, 0, "1.2K" },
        { 1999.9999f, 0, "1.9K" }, // not 2K, where 1999.9999 / 1000 rounds in float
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

// Every whole amount from 1000 to a million reads its thousands and its truncated
// tenths, worked out here in whole numbers.
TEST(BigNumberText, EveryWholeAmountReadsItsOwnTenths)
{
    std::string builder;
    int wrong = 0;
    for (int amount = 1000; amount < 1'000'000; ++amount) {
        const int tenths = amount / 100 % 10;
        const std::string expected = std::to_string(amount / 1000) + (tenths ? "." + std::to_string(tenths) : "") + "K";
        const std::string text = BigNumberText::Format(builder, static_cast<float>(amount), 0);
        if (text != expected && ++wrong <= 5)
            ADD_FAILURE() << amount << " reads " << text << ", not " << expected;
    }
    EXPECT_EQ(wrong, 0);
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
