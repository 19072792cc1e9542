/*
 * Answers questions about the format's primitive types and checks text. Sizes and code validity
 * follow the PrimitiveType enum, while one table serves the name lookups in both directions. The
 * UTF-8 check stands apart: it skips ASCII in blocks and decodes the rest one character at a time.
 */
#include "engine/nrbf/Format.h"

#include <cstring>

namespace engine::nrbf {

std::optional<std::size_t> PrimitiveSize(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::String:
        break;
    }
    // Reached by the three variable-length types and by any value outside the enum, so callers
    // must test the result before using it as a size.
    return std::nullopt;
}

bool IsPrimitiveTypeCode(std::uint8_t code)
{
    // The enum runs from 1 to 18 with gaps at 4 and 17. Check a raw byte here before casting it to
    // PrimitiveType.
    return code >= 1 && code <= 18 && code != 4 && code != 17;
}

namespace {
struct NamedPrimitive {
    PrimitiveType type;
    std::string_view name;
};
// Each primitive type appears once, so the two lookups are inverses of each other. A new enum
// value needs a row here as well as a case in PrimitiveSize.
constexpr NamedPrimitive SystemNames[] = {
    { PrimitiveType::Boolean, "System.Boolean" },
    { PrimitiveType::Byte, "System.Byte" },
    { PrimitiveType::Char, "System.Char" },
    { PrimitiveType::Decimal, "System.Decimal" },
    { PrimitiveType::Double, "System.Double" },
    { PrimitiveType::Int16, "System.Int16" },
    { PrimitiveType::Int32, "System.Int32" },
    { PrimitiveType::Int64, "System.Int64" },
    { PrimitiveType::SByte, "System.SByte" },
    { PrimitiveType::Single, "System.Single" },
    { PrimitiveType::TimeSpan, "System.TimeSpan" },
    { PrimitiveType::DateTime, "System.DateTime" },
    { PrimitiveType::UInt16, "System.UInt16" },
    { PrimitiveType::UInt32, "System.UInt32" },
    { PrimitiveType::UInt64, "System.UInt64" },
    { PrimitiveType::String, "System.String" },
};
} // namespace

std::string_view PrimitiveSystemName(PrimitiveType type)
{
    for (const auto& entry : SystemNames)
        if (entry.type == type)
            return entry.name;
    return {};
}

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        // Names are ASCII: eight bytes at a time while no high bit is set.
        while (s.size() - i >= 8) {
            std::uint64_t word;
            // Copied because the text may not be aligned for a 64-bit load. The mask is the same
            // in every byte, so byte order does not matter.
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080'8080'8080'8080ull)
                break;
            i += 8;
        }
        if (i == s.size())
            break;
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it, or a lead of 0xF8 and above.
            return false;
        }
        // The lead and its continuation bytes need extra + 1 bytes; a sequence cut off by the end
        // of the text is refused before it is read.
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by the number of continuation bytes, the lowest code point that needs that many.
        // C0 AF decodes to 0x2F, below 0x80, and is refused as overlong.
        static constexpr std::uint32_t Smallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::optional<PrimitiveType> PrimitiveFromSystemName(std::string_view name)
{
    for (const auto& entry : SystemNames)
        if (entry.name == name)
            return entry.type;
    // The match is exact and case-sensitive; any other class name gives nullopt.
    return std::nullopt;
}

} // namespace engine::nrbf
