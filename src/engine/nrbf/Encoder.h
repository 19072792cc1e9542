#pragma once

#include "engine/nrbf/Format.h"
#include "engine/nrbf/Schema.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// A class record's bytes after its object id: the class name, the member names,
// binary types and extra type information, and the library id. They are the same
// for every record of the class, so a writer that meets the class on every save
// encodes them once, and a reader expecting the class compares against them.
struct ClassMetadata {
    bool system = false;
    std::vector<std::uint8_t> bytes;

    static ClassMetadata Of(const ClassSchema& schema, std::int32_t library, std::int32_t memberLibrary);
};

// The byte encoding of records, appended to a buffer the caller owns. Nothing here
// allocates but the buffer's own growth, so a buffer kept from one write to the
// next makes repeated writes of a same-sized graph allocation-free.
//
// The encoder writes ahead into the buffer's spare room and keeps its own count of
// the bytes written, so a write is a store and an add rather than a push_back per
// byte; the buffer holds exactly the bytes written once the encoder is gone, or
// after Flush().
class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out)
        : m_out(out)
        , m_size(out.size())
    {
    }
    ~Encoder() { Flush(); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void Flush() { m_out.resize(m_size); }

    void Byte(std::uint8_t b) { *Grab(1) = b; }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    void Raw(std::uint64_t bits, std::size_t size)
    {
        assert(size <= 8);
        std::uint8_t* at = Grab(size);
        for (std::size_t i = 0; i < size; ++i)
            at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    void Bytes(const std::vector<std::uint8_t>& bytes)
    {
        if (!bytes.empty())
            std::memcpy(Grab(bytes.size()), bytes.data(), bytes.size());
    }
    void String(std::string_view s); // length-prefixed UTF-8
    void Primitive(PrimitiveType type, std::uint64_t bits);

    void Header(std::int32_t rootId);
    void Library(std::int32_t id, std::string_view name);
    // The first record of a class: its name, member names, binary types and their
    // extra information. `library` is written after them for a non-system class;
    // `memberLibrary` is the library named by each class-typed member.
    void ClassRecord(const ClassSchema& schema, std::int32_t id, std::int32_t library, std::int32_t memberLibrary);
    // The same record from metadata encoded beforehand.
    void ClassRecord(const ClassMetadata& metadata, std::int32_t id);
    void ClassWithId(std::int32_t id, std::int32_t metadataId)
    {
        Record(RecordType::ClassWithId);
        Int32(id);
        Int32(metadataId);
    }
    void TypeInfo(const MemberType& type, std::int32_t library);
    // The start of an array of one primitive type; the caller writes the values.
    void PrimitiveArrayStart(std::int32_t id, std::int32_t length, PrimitiveType type)
    {
        Record(RecordType::ArraySinglePrimitive);
        Int32(id);
        Int32(length);
        Byte(static_cast<std::uint8_t>(type));
    }
    // Int32 values in one go, then zeros up to `length` (a list's spare capacity).
    void Int32s(std::span<const int> values, std::size_t length);
    // The start of a single-dimension array of a class (`elementType` Class or
    // SystemClass; `library` only for Class); the caller writes the elements.
    void ClassArrayStart(std::int32_t id, std::int32_t length, BinaryType elementType, std::string_view elementClass, std::int32_t library);
    void Reference(std::int32_t id)
    {
        Record(RecordType::MemberReference);
        Int32(id);
    }
    void Null() { Record(RecordType::ObjectNull); }
    void NullRun(std::size_t run); // one null, a short run or a long one

private:
    std::uint8_t* Grab(std::size_t count)
    {
        if (m_out.size() - m_size < count)
            Grow(count);
        std::uint8_t* at = m_out.data() + m_size;
        m_size += count;
        return at;
    }
    void Grow(std::size_t count);

    std::vector<std::uint8_t>& m_out;
    std::size_t m_size;
};

} // namespace engine::nrbf
