#include "core/numbers/ScientificText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three significant digits, truncated, no trailing zeros; the power of ten any whole
// number in scientific form, a multiple of 3 in engineering form; below 1000 the
// whole number, as the design's form reads it.
TEST(ScientificText, AmountsReadInBothForms)
{
    struct Case {
        float mantissa;
        int exponent;
        const char* scientific;
        const char* engineering;
    };
    const Case cases[] = {
        { 0, 0, "0", "0" },
        { 5, 0, "5", "5" },
        { 999.9f, 0, "999", "999" },
        { 1000, 0, "1e3", "1e3" },
        { 1500, 0, "1.5e3", "1.5e3" },
        { 1230, 0, "1.23e3", "1.23e3" }, // not 1.22: a float's 1229.99...
        { 1700, 0, "1.7e3", "1.7e3" },
        { 10000, 0, "1e4", "10e3" },
        { 12.3f, 1, "1.23e4", "12.3e3" },
        { 123.456f, 2, "1.23e8", "123e6" },
        { 999.99f, 2, "9.99e8", "999e6" }, // truncated, never rounded up into the next power
        { 15, 20, "1.5e61", "15e60" },
        { 2500, 21, "2.5e66", "2.5e66" },
        { 123, 14, "1.23e44", "123e42" },
        { 10, 1000, "1e3001", "10e3000" }, // far past the design's suffixes
        { 10000, 1000000, "1e3000004", "10e3000003" },
        { -1500, 0, "-1.5e3", "-1.5e3" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScientificText::Format(c.mantissa, c.exponent, false), c.scientific) << c.mantissa << " " << c.exponent;
        EXPECT_EQ(ScientificText::Format(c.mantissa, c.exponent, true), c.engineering) << c.mantissa << " " << c.exponent;
    }
}

// What no amount in normal form should be still reads as something short.
TEST(ScientificText, DamagedAmountsStillRead)
{
    for (float bad : { NAN, INFINITY, -INFINITY }) {
        const std::string text = ScientificText::Format(bad, 3, false);
        EXPECT_FALSE(text.empty());
        EXPECT_LT(text.size(), 24u) << text;
    }
    EXPECT_EQ(ScientificText::Format(5, -2, true), ScientificText::Format(5, 0, true));
}

} // namespace
