#include "core/numbers/BigNumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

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

namespace {

// Index = thousands exponent of the shown value; "e" only prefixes the scientific form.
constexpr std::string_view Letters[23] = {
    "", "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N", "d",
    "D", "!", "@", "#", "$", "%", "^", "&", "*", "1000*", "e",
};

} // namespace

const std::array<const char*, 23>& BigNumberText::StringLetters()
{
    static const std::array<const char*, 23> letters = [] {
        std::array<const char*, 23> pointers {};
        for (std::size_t i = 0; i < pointers.size(); ++i)
            pointers[i] = Letters[i].data(); // string literals: terminated
        return pointers;
    }();
    return letters;
}

std::string BigNumberText::Format(std::string& builder, float firstNumb, int decimals)
{
    // Assembled in a local buffer and handed to the builder in one piece: one copy,
    // no library calls for the fraction, no per-piece appends.
    char text[48];
    char* out = text;
    // The same reading as the arithmetic's: NaN is nothing, infinity the largest float.
    if (std::isnan(firstNumb))
        firstNumb = 0.0f;
    // A negative amount only reaches the screen through a caller's slip; show its size with a sign.
    if (firstNumb < 0.0f) {
        *out++ = '-';
        firstNumb = -firstNumb;
    }
    if (firstNumb > FLT_MAX)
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
        // q mod trunc(q): for q of at least 1 that is q minus its whole part, exactly.
        const float f = q - static_cast<float>(static_cast<int>(q));
        if (f >= 0.1f)
            tenths = static_cast<int>(f * 10.0f);
    }
    // Pieces of one to five characters: a plain loop beats a call to memcpy.
    auto put = [&out](std::string_view piece) {
        for (char c : piece)
            *out++ = c;
    };
    const auto& numbers = StringNumbers();
    put(numbers[static_cast<std::size_t>(q)]);
    if (tenths >= 1) {
        put(Coma);
        put(numbers[static_cast<std::size_t>(tenths)]);
    }
    if (exponent <= 21) {
        put(Letters[exponent < 0 ? 0 : exponent]);
    } else {
        put(Letters[22]);
        out = std::to_chars(out, text + sizeof text, exponent * 3).ptr;
    }
    // The builder keeps the text; the caller gets its own copy, the one allocation
    // the text form may make (none while it fits the string's own small buffer).
    builder.assign(text, static_cast<std::size_t>(out - text));
    return std::string(text, static_cast<std::size_t>(out - text));
}
