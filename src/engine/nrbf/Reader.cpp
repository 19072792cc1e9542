/*
 * Turns a byte span holding a .NET BinaryFormatter stream into a Graph, holding every record to a
 * fixed Schema and to Limits. The parser makes one forward pass over the records, storing a
 * placeholder for each object reference, since an id may be used before its record appears. Once
 * the end record is reached, references are resolved and type-checked, and only then is the graph
 * walked from its root to refuse cycles and unreachable objects. Any broken rule throws a Failure,
 * which unwinds the whole parse and becomes the Error in the ReadResult.
 */
#include "engine/nrbf/Reader.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::nrbf {

std::string Error::ToString() const
{
    return "byte " + std::to_string(offset) + ": " + message;
}

namespace {

// Carries the first broken rule from anywhere in the parser up to Reader::Read, the one place that
// catches it.
struct Failure {
    std::size_t offset;
    std::string message;
    Error::Cause cause;
};

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string Describe(const Object& object)
{
    if (auto* c = std::get_if<ClassObject>(&object.data))
        return "an object of class " + Quoted(c->className);
    if (auto* a = std::get_if<PrimitiveArray>(&object.data))
        return "an array of primitive type " + std::to_string(static_cast<int>(a->type));
    // Reached only when the object is neither of the two kinds above; std::get would throw if a
    // further kind were added to the variant without a case here.
    return "an array of class " + Quoted(std::get<ClassArray>(object.data).elementClass);
}

std::string Describe(const ReferenceTarget& target)
{
    switch (target.kind) {
    case ReferenceTarget::Kind::Class:
        return "an object of class " + Quoted(target.className);
    case ReferenceTarget::Kind::PrimitiveArray:
        return "an array of primitive type " + std::to_string(static_cast<int>(target.primitive));
    case ReferenceTarget::Kind::ClassArray:
        return "an array of class " + Quoted(target.className);
    // A reference through such a target matches no object, so the message ends in "where nothing
    // is expected".
    case ReferenceTarget::Kind::Invalid:
        break;
    }
    return "nothing";
}

// Holds the state of a single parse. Run moves the graph out and leaves the position at the end,
// so each input needs a new Parser.
class Parser {
public:
    Parser(const Schema& schema, const Limits& limits, std::span<const std::uint8_t> bytes)
        : m_schema(schema)
        , m_limits(limits)
        , m_bytes(bytes)
    {
    }

    Graph Run()
    {
        // The reported offset is the cap itself, which is the first byte beyond what is allowed.
        if (m_bytes.size() > m_limits.maxBytes)
            Fail(m_limits.maxBytes, "the file has " + std::to_string(m_bytes.size()) + " bytes, more than the cap of " + std::to_string(m_limits.maxBytes), Error::Cause::Bound);
        ReadHeader();
        std::size_t records = 0;
        for (;;) {
            // The end record counts but the header does not: with a cap of 3, two records and the
            // end record pass, and a fourth record type byte is not read.
            if (++records > m_limits.maxRecords)
                Fail(m_pos, "more than " + std::to_string(m_limits.maxRecords) + " records", Error::Cause::Bound);
            // Taken before the type byte is consumed, so errors about the record as a whole point
            // at its start.
            std::size_t at = m_pos;
            auto code = Byte("a record type");
            switch (static_cast<RecordType>(code)) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                continue;
            case RecordType::ClassWithMembersAndTypes:
                ReadClassRecord(at, false);
                continue;
            case RecordType::SystemClassWithMembersAndTypes:
                ReadClassRecord(at, true);
                continue;
            case RecordType::ClassWithId:
                ReadClassWithId(at);
                continue;
            case RecordType::ArraySinglePrimitive:
                ReadPrimitiveArray(at);
                continue;
            case RecordType::BinaryArray:
                ReadBinaryArray(at);
                continue;
            case RecordType::MessageEnd:
                // The end record must be the last byte. The break below leaves only the switch;
                // the one after the switch leaves the loop, while every other accepted record uses
                // continue.
                if (m_pos != m_bytes.size())
                    Fail(m_pos, std::to_string(m_bytes.size() - m_pos) + " bytes after the end record");
                break;
            case RecordType::Header:
                Fail(at, "a second header record");
            // These are values of a slot, not records of their own. ReadMembers and
            // ReadBinaryArray consume the ones they accept, so meeting one here means that no
            // member or element is waiting for it.
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                Fail(at, "record type " + Hex(code) + " outside of a member or an array");
            default:
                Fail(at, "unknown record type " + Hex(code));
            }
            break;
        }
        // Must follow the loop, because a reference may point forward to a later record, and must
        // precede the shape check, which follows the indexes filled in here.
        ResolveReferences();
        CheckRootAndShape();
        return std::move(m_graph);
    }

private:
    // What an id stands for: an index into the graph's libraries when the flag is set, otherwise
    // into its objects. The offset is that of the record's type byte.
    struct Entry {
        bool library = false;
        std::size_t index = 0;
        std::size_t offset = 0;
    };
    // What a later ClassWithId record borrows from the full class record. The pointer leads into
    // the Schema, so the Schema must not change during the parse.
    struct Metadata {
        const ClassSchema* schema = nullptr;
        std::size_t library = 0;
    };
    // A reference read but not yet resolved. The owner is kept as an object index and a slot, not
    // as a pointer, because the object vector may reallocate as it grows and an array's owner is
    // not yet in the graph when its elements are read.
    struct PendingReference {
        std::size_t object;
        bool element; // an array element rather than a class member
        std::size_t slot;
        std::int32_t id;
        std::size_t offset;
        ReferenceTarget target;
    };

    // Being noreturn, it lets callers use an iterator, pointer or optional right after the check
    // that calls it.
    [[noreturn]] static void Fail(std::size_t offset, std::string message, Error::Cause cause = Error::Cause::Fault)
    {
        throw Failure { offset, std::move(message), cause };
    }

    // Prints the low byte only, with two digits: 10 becomes "0x0A".
    static std::string Hex(unsigned value)
    {
        static constexpr char Digits[] = "0123456789ABCDEF";
        std::string s = "0x";
        s += Digits[(value >> 4) & 0xF];
        s += Digits[value & 0xF];
        return s;
    }

    // Cannot wrap, as the position moves forward only after Need has confirmed that the bytes
    // exist.
    std::size_t Left() const { return m_bytes.size() - m_pos; }

    // Compares with the bytes left instead of adding the count to the position, a sum that could
    // overflow for a huge count.
    void Need(std::size_t count, std::string_view what)
    {
        if (Left() < count)
            Fail(m_pos, "unexpected end of data: " + std::string(what) + " needs " + std::to_string(count) + " bytes, " + std::to_string(Left()) + " left", Error::Cause::End);
    }

    std::uint8_t Byte(std::string_view what)
    {
        Need(1, what);
        return m_bytes[m_pos++];
    }

    // Assembles a little-endian number whatever the host's byte order: 01 02 00 00 gives 513. The
    // size must not exceed 8, or the shift would be undefined.
    std::uint64_t Raw(std::size_t size, std::string_view what)
    {
        Need(size, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += size;
        return v;
    }

    std::int32_t Int32(std::string_view what) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4, what))); }

    // The length prefix holds seven bits per byte, lowest first, and a set high bit means that
    // another byte follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300 bytes of text.
    std::string String(std::string_view what)
    {
        std::size_t at = m_pos;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            auto b = Byte(what);
            // The fifth byte supplies bits 28 to 30, so only its low three bits may be set.
            // Refusing the high bit as well ends the loop here at the latest and keeps the shift
            // at 28 or less.
            if (i == 4 && (b & 0xF8))
                Fail(at, std::string(what) + ": the string length takes more than 5 bytes or passes 2^31");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80))
                break;
        }
        // Tested before the bytes are asked for, so an oversized claim is reported as such even
        // when the data also ends early.
        if (length > m_limits.maxStringBytes)
            Fail(at, std::string(what) + ": a string of " + std::to_string(length) + " bytes, more than the cap of " + std::to_string(m_limits.maxStringBytes));
        Need(length, what);
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        if (!IsValidUtf8(s))
            Fail(m_pos, std::string(what) + ": invalid UTF-8");
        // Moved only after the UTF-8 check, so that the error above points at the first byte of
        // the text and not past it.
        m_pos += length;
        return s;
    }

    // Registers an id for a library or an object; both share one id space, so a library and an
    // object cannot have the same number. Only 0 is refused, negative ids are accepted.
    std::int32_t NewId(std::string_view what, bool library, std::size_t index)
    {
        std::size_t at = m_pos;
        auto id = Int32(what);
        if (id == 0)
            Fail(at, std::string(what) + " is 0");
        // Every record that defines an id has it directly after its one-byte type, so one byte
        // back is the record's start. On a duplicate try_emplace keeps the first entry, which the
        // message then names.
        auto [it, fresh] = m_ids.try_emplace(id, Entry { library, index, at - 1 });
        if (!fresh)
            Fail(at, std::string(what) + " " + std::to_string(id) + " is already used by the record at byte " + std::to_string(it->second.offset));
        return id;
    }

    // Unlike object references, a library must already have been read: its index is needed at once
    // and nothing is left pending.
    std::size_t LibraryRef(std::string_view what)
    {
        std::size_t at = m_pos;
        auto id = Int32(what);
        auto it = m_ids.find(id);
        if (it == m_ids.end() || !it->second.library)
            Fail(at, std::string(what) + " " + std::to_string(id) + " does not name an earlier library");
        return it->second.index;
    }

    // Fixed layout of 17 bytes: the type byte, then four 32-bit numbers. Whether the root id names
    // an object can be told only at the end, in CheckRootAndShape.
    void ReadHeader()
    {
        if (Byte("the header") != static_cast<std::uint8_t>(RecordType::Header))
            Fail(0, "the file does not start with a header record");
        std::size_t at = m_pos;
        m_rootId = Int32("the root id");
        if (m_rootId == 0)
            Fail(at, "the root id is 0");
        // Read to move past it; any value is accepted.
        Int32("the header id");
        at = m_pos;
        if (auto major = Int32("the major version"); major != 1)
            Fail(at, "major version " + std::to_string(major) + ", expected 1");
        at = m_pos;
        if (auto minor = Int32("the minor version"); minor != 0)
            Fail(at, "minor version " + std::to_string(minor) + ", expected 0");
    }

    void ReadLibrary()
    {
        // The index is the one the next line's push_back fills, so nothing may be added to the
        // libraries in between.
        NewId("the library id", true, m_graph.libraries.size());
        m_graph.libraries.push_back(String("the library name"));
    }

    // The id must have gone through NewId first, or the lookups here would insert an empty entry.
    // Offsets are pushed once per object so that both lists share their indexes.
    std::size_t NewObject(std::int32_t id, Object object)
    {
        object.id = id;
        object.offset = m_ids[id].offset;
        m_offsets.push_back(m_ids[id].offset);
        return m_graph.Add(std::move(object));
    }

    void ReadClassRecord(std::size_t at, bool system)
    {
        // The index is promised to the id before the object exists. This holds because no other
        // record is read until NewObject adds this one, which must land at the end of the list.
        std::size_t index = m_graph.objects.size();
        auto id = NewId("the object id", false, index);
        std::size_t nameAt = m_pos;
        auto name = String("the class name");
        const ClassSchema* schema = m_schema.Find(name);
        if (!schema)
            Fail(nameAt, "unknown class " + Quoted(name));
        if (schema->system != system)
            Fail(at, "class " + Quoted(name) + (system ? " is written as a system class" : " is written as a user class"));
        std::size_t countAt = m_pos;
        auto count = Int32("the member count");
        // No member may be missing or extra: the loops below take their number of rounds from the
        // schema, not from the file.
        if (count < 0 || static_cast<std::size_t>(count) != schema->members.size())
            Fail(countAt, "class " + Quoted(name) + " has " + std::to_string(count) + " members, expected " + std::to_string(schema->members.size()));
        // The order must match too, since values are later stored and typed by position alone. The
        // record lists all names, then all binary types, then all extra type information, hence
        // three loops: two members come as name, name, type, type, info, info.
        for (const auto& member : schema->members) {
            std::size_t memberAt = m_pos;
            auto memberName = String("a member name");
            if (memberName != member.name)
                Fail(memberAt, "class " + Quoted(name) + ": member " + Quoted(memberName) + " where " + Quoted(member.name) + " is expected");
        }
        for (const auto& member : schema->members) {
            std::size_t typeAt = m_pos;
            auto binary = Byte("a binary type");
            if (binary > 7)
                Fail(typeAt, "invalid binary type " + std::to_string(binary));
            if (binary != static_cast<std::uint8_t>(member.type.binary))
                Fail(typeAt, "class " + Quoted(name) + ": member " + Quoted(member.name) + " has binary type " + std::to_string(binary) + ", expected " + std::to_string(static_cast<int>(member.type.binary)));
        }
        for (const auto& member : schema->members)
            ReadTypeInfo(name, member);
        // For a system class the 0 is only a filler. It is also the index of the first real
        // library, so the system flag has to be looked at before this index is used.
        std::size_t library = system ? 0 : LibraryRef("the library id");
        // Only full class records are entered, so a ClassWithId record must name one of those and
        // cannot name another ClassWithId.
        m_metadata[id] = Metadata { schema, library };
        // Added with no members yet, because ReadMembers writes into the object at this index.
        NewObject(id, Object { ClassObject { schema->name, system, library, {} } });
        ReadMembers(index, *schema);
    }

    // The caller has already matched the binary type, so the schema's type tells which bytes
    // follow. Kinds outside the four cases carry no extra bytes, and reading any would shift
    // everything after them.
    void ReadTypeInfo(std::string_view className, const MemberSchema& member)
    {
        std::size_t at = m_pos;
        auto mismatch = [&](const std::string& found) {
            Fail(at, "class " + Quoted(className) + ": member " + Quoted(member.name) + " is declared as " + found);
        };
        switch (member.type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            auto primitive = Byte("a primitive type");
            if (!IsPrimitiveTypeCode(primitive))
                Fail(at, "invalid primitive type " + std::to_string(primitive));
            if (primitive != static_cast<std::uint8_t>(member.type.primitive))
                mismatch("primitive type " + std::to_string(primitive) + ", expected " + std::to_string(static_cast<int>(member.type.primitive)));
            break;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            auto typeName = String("a member's class name");
            if (typeName != member.type.className)
                mismatch(Quoted(typeName) + ", expected " + Quoted(member.type.className));
            // Only a user class is followed by a library id. The call consumes its four bytes and
            // checks that it names an earlier library; the index is not kept.
            if (member.type.binary == BinaryType::Class)
                LibraryRef("the library id of a member's class");
            break;
        }
        default:
            break;
        }
    }

    // A further object of a class already described: the record has just its own id and the id of
    // the earlier object, and the values follow directly, laid out by that object's schema.
    void ReadClassWithId(std::size_t at)
    {
        std::size_t index = m_graph.objects.size();
        auto id = NewId("the object id", false, index);
        std::size_t metaAt = m_pos;
        auto metadataId = Int32("the metadata id");
        auto it = m_metadata.find(metadataId);
        if (it == m_metadata.end())
            Fail(metaAt, "metadata id " + std::to_string(metadataId) + " does not name an earlier class record");
        const Metadata meta = it->second;
        NewObject(id, Object { ClassObject { meta.schema->name, meta.schema->system, meta.library, {} } });
        ReadMembers(index, *meta.schema);
    }

    // Keeps the value as raw bits, with no conversion to the type it stands for. Also used for
    // each array element.
    Value ReadPrimitive(PrimitiveType type)
    {
        std::size_t at = m_pos;
        auto size = PrimitiveSize(type);
        if (!size)
            Fail(at, "primitive type " + std::to_string(static_cast<int>(type)) + " is not supported");
        auto bits = Raw(*size, "a primitive value");
        // A byte of 2 is refused instead of being taken as true.
        if (type == PrimitiveType::Boolean && bits > 1)
            Fail(at, "a Boolean of value " + std::to_string(bits) + ", neither 0 nor 1");
        if (type == PrimitiveType::DateTime && !IsValidDateTime(bits))
            Fail(at, "a DateTime of " + std::to_string(bits & DateTicksMask) + " ticks, past the largest date");
        return Value::Raw(type, bits);
    }

    // Reads one value per schema member. Primitives stand bare, with no type byte, so a schema
    // that is out of step with the file would misread all that follows; the other members start
    // with a record type.
    void ReadMembers(std::size_t index, const ClassSchema& schema)
    {
        std::vector<Value> values;
        values.reserve(schema.members.size());
        const auto& targets = Targets(schema);
        for (std::size_t i = 0; i < schema.members.size(); ++i) {
            const auto& member = schema.members[i];
            if (member.type.binary == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(member.type.primitive));
                continue;
            }
            std::size_t at = m_pos;
            auto code = Byte("a member value");
            if (code == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
                values.push_back(Value::Null());
            } else if (code == static_cast<std::uint8_t>(RecordType::MemberReference)) {
                // Index 0 is a placeholder that looks just like a real object, so each one needs
                // its pending entry for ResolveReferences to overwrite it.
                values.push_back(Value::Ref(0));
                m_pending.push_back({ index, false, i, ReadReferenceId(), at, targets[i] });
            } else {
                Fail(at, "class " + Quoted(schema.name) + ": member " + Quoted(member.name) + " holds record type " + Hex(code) + ", expected a reference or null");
            }
        }
        std::get<ClassObject>(m_graph.objects[index].data).members = std::move(values);
    }

    // Computed once per class and then reused. Primitive members get an entry as well, which keeps
    // the list's indexes equal to the member indexes. The returned reference stays valid when the
    // map grows, as unordered_map does not move its elements.
    const std::vector<ReferenceTarget>& Targets(const ClassSchema& schema)
    {
        auto [it, fresh] = m_targets.try_emplace(&schema);
        if (fresh)
            for (const auto& member : schema.members)
                it->second.push_back(TargetOf(member.type));
        return it->second;
    }

    std::int32_t ReadReferenceId()
    {
        std::size_t at = m_pos;
        auto id = Int32("a reference id");
        if (id == 0)
            Fail(at, "a reference to id 0");
        return id;
    }

    // Checks a claimed length before anything is reserved for it. A size of 0 per element marks a
    // class array, whose length the bytes left cannot bound because of null runs.
    std::size_t ArrayLength(std::size_t at, std::int32_t length, std::size_t bytesPerElement)
    {
        if (length < 0)
            Fail(at, "negative array length " + std::to_string(length));
        auto n = static_cast<std::size_t>(length);
        if (bytesPerElement) {
            // Every element is in the file: a long list that is all there reads.
            if (n > Left() / bytesPerElement)
                Fail(at, "unexpected end of data: array length " + std::to_string(n) + " needs " + std::to_string(n * bytesPerElement) + " bytes, " + std::to_string(Left()) + " left", Error::Cause::End);
            // A running total over the whole file, so many arrays that each fit are still bounded
            // together.
            m_primitiveElements += n;
            if (m_primitiveElements > m_limits.maxPrimitiveElements)
                Fail(at, "more than " + std::to_string(m_limits.maxPrimitiveElements) + " primitive array elements in the file", Error::Cause::Bound);
            return n;
        }
        if (n > m_limits.maxArrayLength)
            Fail(at, "array length " + std::to_string(n) + " is above the cap of " + std::to_string(m_limits.maxArrayLength));
        // With the default limits, four arrays of 65536 elements reach exactly 262144 and pass;
        // one more element fails.
        m_totalElements += n;
        if (m_totalElements > m_limits.maxTotalElements)
            Fail(at, "more than " + std::to_string(m_limits.maxTotalElements) + " array elements in the file");
        return n;
    }

    void ReadPrimitiveArray(std::size_t at)
    {
        std::size_t index = m_graph.objects.size();
        auto id = NewId("the object id", false, index);
        std::size_t lengthAt = m_pos;
        // The length comes before the type in the record, so it is held unchecked until the
        // element size is known.
        auto rawLength = Int32("the array length");
        std::size_t typeAt = m_pos;
        auto code = Byte("the array's primitive type");
        if (!IsPrimitiveTypeCode(code))
            Fail(typeAt, "invalid primitive type " + std::to_string(code));
        auto type = static_cast<PrimitiveType>(code);
        auto size = PrimitiveSize(type);
        if (!size)
            Fail(typeAt, "arrays of primitive type " + std::to_string(code) + " are not supported");
        auto length = ArrayLength(lengthAt, rawLength, *size);
        PrimitiveArray array { type, {} };
        // Bounded by now: the length check has shown that the bytes for all elements are present.
        // Each takes 64 bits here whatever its size in the file.
        array.values.reserve(length);
        for (std::size_t i = 0; i < length; ++i)
            array.values.push_back(ReadPrimitive(type).bits);
        NewObject(id, Object { std::move(array) });
    }

    // Accepts one-dimensional arrays of a class only. Elements are references or nulls, as objects
    // themselves always come as records of their own.
    void ReadBinaryArray(std::size_t at)
    {
        std::size_t index = m_graph.objects.size();
        auto id = NewId("the object id", false, index);
        std::size_t typeAt = m_pos;
        if (auto arrayType = Byte("the array type"); arrayType != 0)
            Fail(typeAt, "array type " + std::to_string(arrayType) + " is not supported, only single (0)");
        std::size_t rankAt = m_pos;
        if (auto rank = Int32("the array rank"); rank != 1)
            Fail(rankAt, "array rank " + std::to_string(rank) + ", expected 1");
        std::size_t lengthAt = m_pos;
        auto rawLength = Int32("the array length");
        std::size_t binaryAt = m_pos;
        auto binary = Byte("the element type");
        if (binary > 7)
            Fail(binaryAt, "invalid binary type " + std::to_string(binary));
        if (binary != static_cast<std::uint8_t>(BinaryType::Class) && binary != static_cast<std::uint8_t>(BinaryType::SystemClass))
            Fail(binaryAt, "binary arrays of binary type " + std::to_string(binary) + " are not supported");
        bool system = binary == static_cast<std::uint8_t>(BinaryType::SystemClass);
        std::size_t nameAt = m_pos;
        auto name = String("the element class name");
        const ClassSchema* schema = m_schema.Find(name);
        if (!schema || schema->system != system)
            Fail(nameAt, "an array of unknown class " + Quoted(name));
        std::size_t library = system ? 0 : LibraryRef("the element class's library id");
        auto length = ArrayLength(lengthAt, rawLength, 0);
        ClassArray array { schema->name, system, library, {} };
        // An element outside a null run takes at least one byte, so a claim of 60000 with 10 bytes
        // left reserves 10. Null runs may still grow the vector, up to the checked length.
        array.elements.reserve(std::min(length, Left()));
        ReferenceTarget target { ReferenceTarget::Kind::Class, {}, schema->name, system };
        // The vector's size serves as the counter, since a null run fills several slots in one
        // round. Every round adds at least one element or fails, so the loop ends.
        while (array.elements.size() < length) {
            std::size_t elementAt = m_pos;
            auto code = Byte("an array element");
            std::size_t left = length - array.elements.size();
            switch (static_cast<RecordType>(code)) {
            case RecordType::MemberReference:
                // Must come before the push_back, while the size is still the slot of this
                // element. The owner's index is valid only once NewObject has run below.
                m_pending.push_back({ index, true, array.elements.size(), ReadReferenceId(), elementAt, target });
                array.elements.push_back(Value::Ref(0));
                break;
            case RecordType::ObjectNull:
                array.elements.push_back(Value::Null());
                break;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                std::size_t countAt = m_pos;
                // The short form has a one-byte count, the long one a signed 32-bit count; the
                // wider type holds both and keeps a negative count negative for the next check.
                std::int64_t count = code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? Byte("a null run count") : Int32("a null run count");
                if (count < 1)
                    Fail(countAt, "a run of " + std::to_string(count) + " nulls");
                // With length 5 and 2 slots filled, 3 are left, so a run of 4 fails instead of
                // overfilling the array.
                if (static_cast<std::uint64_t>(count) > left)
                    Fail(countAt, "a run of " + std::to_string(count) + " nulls passes the end of the array (" + std::to_string(left) + " elements left)");
                array.elements.insert(array.elements.end(), static_cast<std::size_t>(count), Value::Null());
                break;
            }
            default:
                Fail(elementAt, "array element holds record type " + Hex(code) + ", expected a reference or null");
            }
        }
        NewObject(id, Object { std::move(array) });
    }

    // A class must agree in name and in being a system class or not, a primitive array in element
    // type, and a class array in the name of its element class.
    static bool Matches(const Object& object, const ReferenceTarget& target)
    {
        switch (target.kind) {
        case ReferenceTarget::Kind::Class: {
            auto* c = std::get_if<ClassObject>(&object.data);
            return c && c->className == target.className && c->system == target.system;
        }
        case ReferenceTarget::Kind::PrimitiveArray: {
            auto* a = std::get_if<PrimitiveArray>(&object.data);
            return a && a->type == target.primitive;
        }
        case ReferenceTarget::Kind::ClassArray: {
            auto* a = std::get_if<ClassArray>(&object.data);
            return a && a->elementClass == target.className;
        }
        case ReferenceTarget::Kind::Invalid:
            break;
        }
        return false;
    }

    // Goes through the references in the order they were read, so the first bad one in the file is
    // the one reported. Nulls have no entry and are accepted for every non-primitive member.
    void ResolveReferences()
    {
        for (const auto& ref : m_pending) {
            auto it = m_ids.find(ref.id);
            if (it == m_ids.end())
                Fail(ref.offset, "a reference to id " + std::to_string(ref.id) + ", which no record has");
            if (it->second.library)
                Fail(ref.offset, "a reference to id " + std::to_string(ref.id) + ", which is a library");
            const Object& target = m_graph.objects[it->second.index];
            if (!Matches(target, ref.target))
                Fail(ref.offset, "a reference to id " + std::to_string(ref.id) + ", " + Describe(target) + " where " + Describe(ref.target) + " is expected");
            Object& owner = m_graph.objects[ref.object];
            // The flag tells which kind of object made the entry, so std::get finds the matching
            // alternative. From here on the value holds an object index, not a file id.
            if (ref.element)
                std::get<ClassArray>(owner.data).elements[ref.slot].object = it->second.index;
            else
                std::get<ClassObject>(owner.data).members[ref.slot].object = it->second.index;
        }
    }

    // Lists an object's references in slot order, repeats included; nulls are left out and a
    // primitive array yields nothing. Valid only after ResolveReferences, as placeholders would
    // all lead to object 0.
    static void Children(const Object& object, std::vector<std::size_t>& out)
    {
        out.clear();
        const std::vector<Value>* values = nullptr;
        if (auto* c = std::get_if<ClassObject>(&object.data))
            values = &c->members;
        else if (auto* a = std::get_if<ClassArray>(&object.data))
            values = &a->elements;
        if (values)
            for (const auto& v : *values)
                if (v.kind == Value::Kind::Reference)
                    out.push_back(v.object);
    }

    void CheckRootAndShape()
    {
        auto it = m_ids.find(m_rootId);
        // Offset 1 is where the header keeps the root id, right after its type byte.
        if (it == m_ids.end() || it->second.library)
            Fail(1, "the root id " + std::to_string(m_rootId) + " names no object");
        const Object& root = m_graph.objects[it->second.index];
        auto* rootClass = std::get_if<ClassObject>(&root.data);
        if (!rootClass || rootClass->className != m_schema.rootClass)
            Fail(it->second.offset, "the root is " + Describe(root) + ", expected class " + Quoted(m_schema.rootClass));
        m_graph.root = it->second.index;

        // Depth-first with our own stack: the input's depth never reaches the call stack.
        enum : std::uint8_t { Unseen,
            // On the path being walked, so meeting it again closes a cycle. A Done child is merely
            // shared, as when A and B both refer to C, and is allowed.
            Open,
            Done };
        std::vector<std::uint8_t> state(m_graph.objects.size(), Unseen);
        struct Frame {
            std::size_t object;
            std::vector<std::size_t> children;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        auto open = [&](std::size_t index) {
            state[index] = Open;
            stack.push_back({ index, {}, 0 });
            // Fills the list in place in the frame just pushed, so it must follow the push.
            Children(m_graph.objects[index], stack.back().children);
        };
        open(m_graph.root);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.children.size()) {
                // Marked before the pop, which destroys the frame being read.
                state[frame.object] = Done;
                stack.pop_back();
                continue;
            }
            // The counter moves on before the child is opened, because opening pushes onto the
            // stack and may reallocate it; the frame reference must not be used after that.
            std::size_t child = frame.children[frame.next++];
            if (state[child] == Open)
                Fail(m_offsets[child], "object id " + std::to_string(m_graph.objects[child].id) + " is part of a reference cycle");
            if (state[child] == Unseen)
                open(child);
        }
        // Whatever the walk did not meet is refused. Libraries are not objects and have no state
        // here, so one that nothing uses passes.
        for (std::size_t i = 0; i < state.size(); ++i)
            if (state[i] == Unseen)
                Fail(m_offsets[i], "object id " + std::to_string(m_graph.objects[i].id) + " is not reachable from the root");
    }

    // Both are references to the Reader's own members, which outlive the Parser because it is
    // created and run within one Read call.
    const Schema& m_schema;
    const Limits& m_limits;
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::int32_t m_rootId = 0;
    std::size_t m_totalElements = 0;
    std::size_t m_primitiveElements = 0;
    Graph m_graph;
    std::vector<std::size_t> m_offsets; // record offset per object
    std::unordered_map<std::int32_t, Entry> m_ids;
    std::unordered_map<std::int32_t, Metadata> m_metadata;
    std::unordered_map<const ClassSchema*, std::vector<ReferenceTarget>> m_targets;
    std::vector<PendingReference> m_pending;
};

} // namespace

// The schema is kept by reference and must outlive the Reader; the limits are copied.
Reader::Reader(const Schema& schema, Limits limits)
    : m_schema(schema)
    , m_limits(limits)
{
}

// Each call builds its own Parser, so nothing carries over from one input to the next.
ReadResult Reader::Read(std::span<const std::uint8_t> bytes) const
{
    ReadResult result;
    try {
        // The assignment happens only if Run returns. After a Failure the graph stays empty and ok
        // stays false, so no partial graph reaches the caller.
        result.graph = Parser(m_schema, m_limits, bytes).Run();
        result.ok = true;
    } catch (const Failure& failure) {
        result.error = { failure.offset, failure.message, failure.cause };
    }
    return result;
}

} // namespace engine::nrbf
