#include "core/numbers/ScientificText.h"

#include "core/numbers/BigNumberText.h"

#include <algorithm>
#include <cmath>

std::string ScientificText::Format(float mantissa, int exponent, bool engineering)
{
    // NaN, infinities and amounts below 1000 read as the suffix form reads them.
    const double m = std::fabs(static_cast<double>(mantissa));
    if (!std::isfinite(m) || m == 0 || (exponent <= 0 && m < 1000) || exponent < 0) {
        std::string builder;
        return BigNumberText::Format(builder, mantissa, exponent);
    }
    const int digits = static_cast<int>(std::floor(std::log10(m)));
    // The power of ten of the leading digit, and the one shown.
    const long long power = static_cast<long long>(digits) + 3LL * exponent;
    const long long shown = engineering ? power - ((power % 3) + 3) % 3 : power;
    // The digits shown, before the point: 1 in scientific form, 1 to 3 in engineering.
    const int whole = static_cast<int>(power - shown) + 1;
    // Three significant digits, truncated; a float's last bit must not take one away
    // (1230 is 1229.99... to a float divided by ten).
    const double scaled = m / std::pow(10.0, digits - 2);
    const int significant = std::clamp(static_cast<int>(std::floor(scaled * (1 + 1e-6))), 100, 999);
    const int decimals = 3 - whole; // 0 to 2
    const int unit = decimals == 2 ? 100 : decimals == 1 ? 10
                                                         : 1;
    std::string text = mantissa < 0 ? "-" : "";
    text += std::to_string(significant / unit);
    // No trailing zeros: 1.20e45 reads 1.2e45, 1.00e45 reads 1e45.
    std::string fraction = decimals > 0 ? std::to_string(significant % unit + unit).substr(1) : std::string();
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    text += "e" + std::to_string(shown);
    return text;
}
