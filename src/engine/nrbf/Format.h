#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The codes of MS-NRBF, the binary format of .NET's BinaryFormatter.
namespace engine::nrbf {

enum class RecordType : std::uint8_t {
    Header = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryArray = 0x07,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySinglePrimitive = 0x0F,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    String = 18,
};

// Byte size of a fixed-size primitive; nullopt for Char, Decimal and String, whose
// encodings vary in length and which nothing we store uses.
std::optional<std::size_t> PrimitiveSize(PrimitiveType type);
bool IsPrimitiveTypeCode(std::uint8_t code);
// "System.Int32" and the like: the name of a primitive as a system class.
std::string_view PrimitiveSystemName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveFromSystemName(std::string_view name);
// A DateTime is its ticks in the low 62 bits and its kind (0 to 3) in the top two;
// the ticks go up to 9999-12-31 23:59:59.9999999, the largest date .NET accepts.
constexpr std::uint64_t DateTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t MaxDateTicks = 3'155'378'975'999'999'999ull;
constexpr bool IsValidDateTime(std::uint64_t bits) { return (bits & DateTicksMask) <= MaxDateTicks; }

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view s);

} // namespace engine::nrbf
