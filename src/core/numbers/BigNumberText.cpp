#include "core/numbers/BigNumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>

const std::array<std::string, 1000>& BigNumberText::StringNumbers()
{
    static const std::array<std::string, 1000> table = [] {
        std::array<std::string, 1000> numbers;
        for (int i = 0; i < 1000; ++i)
            numbers[i] = std::to_string(i);
        return numbers;
    }();
    return table;
}

const std::array<const char*, 23>& BigNumberText::StringLetters()
{
    static const std::array<const char*, 23> letters = {
        "", "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N", "d",
        "D", "!", "@", "#", "$", "%", "^", "&", "*", "1000*", "e",
    };
    return letters;
}

std::string BigNumberText::Format(std::string& builder, float firstNumb, int decimals)
{
    builder.clear();
    // The same reading as the arithmetic's: NaN is nothing, infinity the largest float.
    if (std::isnan(firstNumb))
        firstNumb = 0.0f;
    // A negative amount only reaches the screen through a caller's slip; show its size with a sign.
    if (firstNumb < 0.0f) {
        builder += '-';
        firstNumb = -firstNumb;
    }
    if (std::isinf(firstNumb))
        firstNumb = FLT_MAX;
    // Wide enough that carrying into the suffix never overflows, whatever the exponent.
    long long exponent = decimals;
    // Plain counts such as Jewels can pass a million: carry them into the suffix as normal form would.
    while (firstNumb >= 1'000'000.0f) {
        firstNumb /= 1000.0f;
        exponent += 1;
    }

    float q = firstNumb;
    int tenths = 0;
    if (firstNumb >= 1000.0f) {
        q = firstNumb / 1000.0f;
        exponent += 1;
        float f = std::fmod(q, std::trunc(q));
        if (f >= 0.1f)
            tenths = static_cast<int>(std::trunc(f * 10.0f));
    }
    const auto& numbers = StringNumbers();
    builder += numbers[static_cast<int>(std::trunc(q))];
    if (tenths >= 1) {
        builder += Coma;
        builder += numbers[tenths];
    }
    if (exponent <= 21) {
        builder += StringLetters()[exponent < 0 ? 0 : exponent];
    } else {
        builder += StringLetters()[22];
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, exponent * 3);
        builder.append(digits, end);
    }
    return builder;
}
