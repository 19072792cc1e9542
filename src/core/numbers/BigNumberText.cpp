#include "core/numbers/BigNumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

// A piece of text as eight bytes and a length, so writing one is a fixed copy and an
// add whatever its length: no branch on the number of digits or the suffix, which
// change from one amount to the next in no order a processor could guess.
struct Piece {
    char bytes[8] {};
    std::uint8_t size = 0;
};

constexpr std::array<Piece, 1000> MakeDigits()
{
    std::array<Piece, 1000> digits {};
    for (int i = 0; i < 1000; ++i) {
        Piece& p = digits[static_cast<std::size_t>(i)];
        if (i >= 100)
            p.bytes[p.size++] = static_cast<char>('0' + i / 100);
        if (i >= 10)
            p.bytes[p.size++] = static_cast<char>('0' + i / 10 % 10);
        p.bytes[p.size++] = static_cast<char>('0' + i % 10);
    }
    return digits;
}

constexpr std::array<Piece, 23> MakeSuffixes()
{
    std::array<Piece, 23> suffixes {};
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        for (char c : Letters[i])
            suffixes[i].bytes[suffixes[i].size++] = c;
    }
    return suffixes;
}

constexpr std::array<Piece, 1000> Digits = MakeDigits();
constexpr std::array<Piece, 23> Suffixes = MakeSuffixes();

void Put(char*& out, const Piece& piece)
{
    std::memcpy(out, piece.bytes, sizeof piece.bytes);
    out += piece.size;
}

} // namespace

// Assembled on the stack and copied once into the string returned, the one
// allocation the text form may make (none while it fits the string's own buffer).
// The caller's builder is not needed for that and is left as it is.
std::string BigNumberText::Format(std::string& /*builder*/, float firstNumb, int decimals)
{
    char text[64]; // the longest text is 30 characters; pieces write 8 bytes at a time
    char* out = text;
    // The same reading as the arithmetic's: NaN is nothing, infinity the largest float.
    if (std::isnan(firstNumb)) [[unlikely]]
        firstNumb = 0.0f;
    // A negative amount only reaches the screen through a caller's slip; show its size with a sign.
    const bool negative = firstNumb < 0.0f;
    *out = '-';
    out += negative;
    firstNumb = std::fabs(firstNumb);
    if (firstNumb > FLT_MAX) [[unlikely]]
        firstNumb = FLT_MAX;
    // Wide enough that carrying into the suffix never overflows, whatever the exponent.
    long long exponent = decimals;
    // Plain counts such as Jewels can pass a million: carry them into the suffix as normal form would.
    while (firstNumb >= 1'000'000.0f) [[unlikely]] {
        firstNumb /= 1000.0f;
        exponent += 1;
    }

    // From 1000 on the next suffix shows, with one truncated tenths digit when it is not 0.
    const bool thousands = firstNumb >= 1000.0f;
    const float shown[2] = { firstNumb, firstNumb / 1000.0f };
    const float q = shown[thousands];
    exponent += thousands;
    // q mod trunc(q): for q of at least 1 that is q minus its whole part, exactly; below
    // 0.1 it makes no tenths digit.
    const float f = q - static_cast<float>(static_cast<int>(q));
    const int tenths = static_cast<int>(f * 10.0f) * static_cast<int>(thousands);

    Put(out, Digits[static_cast<std::size_t>(q)]);
    out[0] = Coma[0];
    out[1] = static_cast<char>('0' + tenths);
    out += 2 * (tenths >= 1);
    if (exponent <= 21) {
        Put(out, Suffixes[static_cast<std::size_t>(exponent < 0 ? 0 : exponent)]);
    } else {
        Put(out, Suffixes[22]);
        out = std::to_chars(out, text + sizeof text, exponent * 3).ptr;
    }
    return std::string(text, static_cast<std::size_t>(out - text));
}
