#pragma once

#include "engine/nrbf/Format.h"
#include "engine/nrbf/Schema.h"

#include <cassert>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// The byte encoding of records, appended to a buffer the caller owns. Nothing here
// allocates but the buffer's own growth, so a buffer kept from one write to the
// next makes repeated writes of a same-sized graph allocation-free.
class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out)
        : m_out(out)
    {
    }

    void Byte(std::uint8_t b) { m_out.push_back(b); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    void Raw(std::uint64_t bits, std::size_t size)
    {
        assert(size <= 8);
        std::uint8_t little[8];
        for (std::size_t i = 0; i < size; ++i)
            little[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        m_out.insert(m_out.end(), little, little + size);
    }
    void String(std::string_view s); // length-prefixed UTF-8
    void Primitive(PrimitiveType type, std::uint64_t bits);

    void Header(std::int32_t rootId);
    void Library(std::int32_t id, std::string_view name);
    // The first record of a class: its name, member names, binary types and their
    // extra information. `library` is written after them for a non-system class;
    // `memberLibrary` is the library named by each class-typed member.
    void ClassRecord(const ClassSchema& schema, std::int32_t id, std::int32_t library, std::int32_t memberLibrary);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void TypeInfo(const MemberType& type, std::int32_t library);
    // The start of an array of one primitive type; the caller writes the values.
    void PrimitiveArrayStart(std::int32_t id, std::int32_t length, PrimitiveType type);
    // The start of a single-dimension array of a class (`elementType` Class or
    // SystemClass; `library` only for Class); the caller writes the elements.
    void ClassArrayStart(std::int32_t id, std::int32_t length, BinaryType elementType, std::string_view elementClass, std::int32_t library);
    void Reference(std::int32_t id);
    void Null() { Record(RecordType::ObjectNull); }
    void NullRun(std::size_t run); // one null, a short run or a long one

private:
    std::vector<std::uint8_t>& m_out;
};

} // namespace engine::nrbf
