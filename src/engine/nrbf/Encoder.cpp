/*
 * Turns class schemas, strings, integer arrays and null runs into record bytes at the end of the
 * caller's buffer. Larger records are built from the small writes, which reserve their room
 * through Grab and call Grow when it runs out. Record order, object ids and the elements after an
 * array's start are left to the caller.
 */
#include "engine/nrbf/Encoder.h"

#include <algorithm>
#include <cassert>

namespace engine::nrbf {

// Doubling keeps the cost of many small writes low: a full buffer of 300 bytes asked for one more
// grows to at least 600. Bytes past m_size are filler until written, and Flush cuts off what
// remains.
void Encoder::Grow(std::size_t count)
{
    // The spare room the buffer already has first: a reused buffer never reallocates.
    m_out.resize(std::max({ m_out.capacity(), m_size + count, 2 * m_size, std::size_t { 256 } }));
}

void Encoder::Int32s(std::span<const int> values, std::size_t length)
{
    assert(values.size() <= length);
    // Room for the whole array is taken at once, because a later Grab could move the buffer and
    // leave this pointer dangling.
    std::uint8_t* at = Grab(4 * length);
    for (int value : values) {
        const auto bits = static_cast<std::uint32_t>(value);
        at[0] = static_cast<std::uint8_t>(bits);
        at[1] = static_cast<std::uint8_t>(bits >> 8);
        at[2] = static_cast<std::uint8_t>(bits >> 16);
        at[3] = static_cast<std::uint8_t>(bits >> 24);
        at += 4;
    }
    std::memset(at, 0, 4 * (length - values.size()));
}

void Encoder::String(std::string_view s)
{
    auto length = static_cast<std::uint32_t>(s.size());
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02. The test comes last so that an empty string still writes its zero length.
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        Byte(length ? (b | 0x80) : b);
    } while (length);
    if (!s.empty())
        std::memcpy(Grab(s.size()), s.data(), s.size());
}

void Encoder::Primitive(PrimitiveType type, std::uint64_t bits)
{
    auto size = PrimitiveSize(type);
    assert(size && "only fixed-size primitives are written");
    Raw(bits, *size);
}

void Encoder::Header(std::int32_t rootId)
{
    Record(RecordType::Header);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
}

void Encoder::Library(std::int32_t id, std::string_view name)
{
    Record(RecordType::BinaryLibrary);
    Int32(id);
    String(name);
}

void Encoder::ClassRecord(const ClassSchema& schema, std::int32_t id, std::int32_t library, std::int32_t memberLibrary)
{
    Record(schema.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int32(id);
    String(schema.name);
    Int32(static_cast<std::int32_t>(schema.members.size()));
    // Names, binary types and extra information go out in three separate passes, since the format
    // groups them by kind and not by member. Merging the loops would change the layout.
    for (const auto& member : schema.members)
        String(member.name);
    for (const auto& member : schema.members)
        Byte(static_cast<std::uint8_t>(member.type.binary));
    for (const auto& member : schema.members)
        TypeInfo(member.type, memberLibrary);
    if (!schema.system)
        Int32(library);
}

ClassMetadata ClassMetadata::Of(const ClassSchema& schema, std::int32_t library, std::int32_t memberLibrary)
{
    std::vector<std::uint8_t> record;
    // The temporary encoder is destroyed at the end of this statement, which trims the buffer to
    // the record before the copy below reads its end.
    Encoder(record).ClassRecord(schema, 0, library, memberLibrary);
    // One byte of record code and four of object id, the only parts that the other ClassRecord
    // overload writes itself; the placeholder id 0 is dropped with them.
    constexpr std::size_t codeAndId = 5;
    return { schema.system, std::vector<std::uint8_t>(record.begin() + codeAndId, record.end()) };
}

void Encoder::ClassRecord(const ClassMetadata& metadata, std::int32_t id)
{
    Record(metadata.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int32(id);
    Bytes(metadata.bytes);
}

void Encoder::TypeInfo(const MemberType& type, std::int32_t library)
{
    switch (type.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        Byte(static_cast<std::uint8_t>(type.primitive));
        break;
    case BinaryType::SystemClass:
        String(type.className);
        break;
    case BinaryType::Class:
        String(type.className);
        Int32(library);
        break;
    // The remaining types are fully described by their binary type byte, so nothing is added.
    default:
        break;
    }
}

void Encoder::ClassArrayStart(std::int32_t id, std::int32_t length, BinaryType elementType, std::string_view elementClass, std::int32_t library)
{
    assert(elementType == BinaryType::Class || elementType == BinaryType::SystemClass);
    Record(RecordType::BinaryArray);
    Int32(id);
    Byte(0); // single
    // The rank: one dimension, hence a single length after it.
    Int32(1);
    Int32(length);
    Byte(static_cast<std::uint8_t>(elementType));
    String(elementClass);
    if (elementType == BinaryType::Class)
        Int32(library);
}

void Encoder::NullRun(std::size_t run)
{
    assert(run > 0);
    // Picks the shortest form: one byte for a single null, two for 2 to 255, five beyond. A run of
    // 256 would wrap to 0 in the one-byte count.
    if (run == 1) {
        Null();
    } else if (run < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(run));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(static_cast<std::int32_t>(run));
    }
}

} // namespace engine::nrbf
