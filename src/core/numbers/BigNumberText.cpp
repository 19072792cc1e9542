#include "core/numbers/BigNumberText.h"

#include <bit>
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
    "",
    "K",
    "M",
    "B",
    "T",
    "q",
    "Q",
    "s",
    "S",
    "O",
    "N",
    "d",
    "D",
    "!",
    "@",
    "#",
    "$",
    "%",
    "^",
    "&",
    "*",
    "1000*",
    "e",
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

// The suffix of every exponent below ShownSuffixCount, the scientific ones written
// out ("e66" for 22), so an amount in normal form needs no branch on its exponent.
constexpr int ShownSuffixCount = 512;
constexpr std::array<Piece, ShownSuffixCount> MakeShownSuffixes()
{
    std::array<Piece, ShownSuffixCount> suffixes {};
    for (int i = 0; i < ShownSuffixCount; ++i) {
        Piece& p = suffixes[static_cast<std::size_t>(i)];
        if (i <= 21) {
            p = Suffixes[static_cast<std::size_t>(i)];
            continue;
        }
        p.bytes[p.size++] = 'e';
        char digits[8] {};
        int n = 0;
        for (int power = 3 * i; power > 0; power /= 10)
            digits[n++] = static_cast<char>('0' + power % 10);
        while (n > 0)
            p.bytes[p.size++] = digits[--n];
    }
    return suffixes;
}
constexpr std::array<Piece, ShownSuffixCount> ShownSuffixes = MakeShownSuffixes();

std::uint64_t Bits(const Piece& piece)
{
    std::uint64_t bits;
    std::memcpy(&bits, piece.bytes, sizeof bits);
    return bits;
}

void Put(char*& out, const Piece& piece)
{
    std::memcpy(out, piece.bytes, sizeof piece.bytes);
    out += piece.size;
}

struct ShownDigits {
    int whole;
    int tenths;
};

// From 1000 on the next suffix shows, with one truncated tenths digit when it is not 0.
// Both are taken from the whole part of the amount (below a million), not from it divided by
// 1000: in float, 1300 / 1000 is 1.2999999 and 1700 / 1000 is 1.6999999, whose tenths
// would read 1.2K and 1.6K.
ShownDigits Shown(float magnitude, bool thousands)
{
    const int units = static_cast<int>(magnitude); // magnitude is below a million: exact
    const int hundreds = units / 100;
    return { thousands ? hundreds / 10 : units, thousands ? hundreds % 10 : 0 };
}

// Every amount: damaged, negative exponents, plain counts past a million, exponents
// past the table of suffixes.
std::string FormatAny(float firstNumb, int decimals)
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
    while (firstNumb >= 1'000'000.0f)
        [[unlikely]]
        {
            firstNumb /= 1000.0f;
            exponent += 1;
        }

    const bool thousands = firstNumb >= 1000.0f;
    const auto [whole, tenths] = Shown(firstNumb, thousands);
    exponent += thousands;

    Put(out, Digits[static_cast<std::size_t>(whole)]);
    out[0] = BigNumberText::Coma[0];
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

// An amount below a million with an exponent inside the table of suffixes: put
// together in a register, low byte first, and stored once (pieces written to memory
// at offsets known only late would make the copy wait on each of them).
std::string FormatShort(float magnitude, bool negative, int decimals)
{
    const bool thousands = magnitude >= 1000.0f;
    const auto [whole, tenths] = Shown(magnitude, thousands);
    const bool tenth = tenths >= 1;

    // The sign, the digits and the tenths fill at most 6 bytes; the suffix (at most 5)
    // follows from there, across into the second half.
    const Piece& digits = Digits[static_cast<std::size_t>(whole)];
    const Piece& suffix = ShownSuffixes[static_cast<std::size_t>(decimals + thousands)];
    std::uint64_t low = static_cast<std::uint64_t>('-' * negative);
    unsigned shift = 8 * negative;
    low |= Bits(digits) << shift;
    shift += 8 * digits.size;
    low |= static_cast<std::uint64_t>((BigNumberText::Coma[0] | ('0' + tenths) << 8) * tenth) << shift;
    shift += 16 * tenth; // from 8 to 48
    low |= Bits(suffix) << shift;
    const std::uint64_t high = Bits(suffix) >> (64 - shift);
    const std::size_t size = shift / 8 + suffix.size; // at most 11 ("-999.9e1533"): the bytes after are 0

    // The string's own buffer takes all 16 bytes, its terminator a 0 among them, with no
    // allocation (clang cannot work out a string's capacity at compile time, so the check
    // is GCC's alone; every short-string buffer holds 15 characters or more).
#if defined(__GNUC__) && !defined(__clang__)
    static_assert(std::string().capacity() >= 2 * sizeof low - 1);
#endif
    std::string result(2 * sizeof low - 1, '\0');
    std::memcpy(result.data(), &low, sizeof low);
    std::memcpy(result.data() + sizeof low, &high, sizeof high);
    result.resize(size);
    return result;
}

} // namespace

// No allocation while the text fits the string's own buffer, which every amount in
// normal form does. The caller's builder is not needed for that and is left as it is.
std::string BigNumberText::Format(std::string& /*builder*/, float firstNumb, int decimals)
{
    const float magnitude = std::fabs(firstNumb); // NaN fails the test below
    if (std::endian::native != std::endian::little || !(magnitude < 1'000'000.0f)
        || static_cast<unsigned>(decimals) >= ShownSuffixCount - 1) [[unlikely]]
        return FormatAny(firstNumb, decimals);
    // A negative amount only reaches the screen through a caller's slip; show its size with a sign.
    return FormatShort(magnitude, firstNumb < 0.0f, decimals);
}
