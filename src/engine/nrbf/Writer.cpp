#include "engine/nrbf/Writer.h"

#include <cassert>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>

namespace engine::nrbf {

namespace {

class Output {
public:
    std::vector<std::uint8_t> bytes;

    void Byte(std::uint8_t b) { bytes.push_back(b); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    void Raw(std::uint64_t bits, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void String(std::string_view s)
    {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            Byte(length ? (b | 0x80) : b);
        } while (length);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Primitive(PrimitiveType type, std::uint64_t bits)
    {
        auto size = PrimitiveSize(type);
        assert(size && "only fixed-size primitives are written");
        Raw(bits, *size);
    }
};

class GraphWriter {
public:
    GraphWriter(const Schema& schema, const Graph& graph)
        : m_schema(schema)
        , m_graph(graph)
        , m_ids(graph.objects.size(), 0)
        , m_libraryIds(graph.libraries.size(), 0)
    {
    }

    std::vector<std::uint8_t> Run()
    {
        assert(m_graph.root < m_graph.objects.size());
        m_ids[m_graph.root] = m_next++;
        m_out.Record(RecordType::Header);
        m_out.Int32(m_ids[m_graph.root]);
        m_out.Int32(-1);
        m_out.Int32(1);
        m_out.Int32(0);
        m_queue.push_back(m_graph.root);
        while (!m_queue.empty()) {
            std::size_t index = m_queue.front();
            m_queue.pop_front();
            WriteObject(index);
        }
        m_out.Record(RecordType::MessageEnd);
        return std::move(m_out.bytes);
    }

private:
    std::int32_t IdOf(std::size_t index)
    {
        assert(index < m_graph.objects.size());
        if (m_ids[index] == 0) {
            m_ids[index] = m_next++;
            m_queue.push_back(index);
        }
        return m_ids[index];
    }

    std::int32_t LibraryId(std::size_t library)
    {
        assert(library < m_graph.libraries.size());
        if (m_libraryIds[library] == 0) {
            m_libraryIds[library] = m_next++;
            m_out.Record(RecordType::BinaryLibrary);
            m_out.Int32(m_libraryIds[library]);
            m_out.String(m_graph.libraries[library]);
        }
        return m_libraryIds[library];
    }

    void WriteObject(std::size_t index)
    {
        const Object& object = m_graph.objects[index];
        std::int32_t id = m_ids[index];
        if (auto* c = std::get_if<ClassObject>(&object.data))
            WriteClass(id, *c);
        else if (auto* a = std::get_if<PrimitiveArray>(&object.data))
            WritePrimitiveArray(id, *a);
        else
            WriteClassArray(id, std::get<ClassArray>(object.data));
    }

    void WriteClass(std::int32_t id, const ClassObject& object)
    {
        const ClassSchema* schema = m_schema.Find(object.className);
        assert(schema && schema->system == object.system && schema->members.size() == object.members.size());
        auto key = std::make_pair(object.className, object.system ? SIZE_MAX : object.library);
        auto first = m_metadata.find(key);
        if (first != m_metadata.end()) {
            m_out.Record(RecordType::ClassWithId);
            m_out.Int32(id);
            m_out.Int32(first->second);
        } else {
            m_metadata.emplace(key, id);
            // Libraries a record names are written before it. A class-typed member names
            // a class of its owner's library; a system class's, of the first library.
            std::int32_t library = object.system ? 0 : LibraryId(object.library);
            std::vector<std::int32_t> memberLibraries;
            for (const auto& member : schema->members)
                memberLibraries.push_back(member.type.binary == BinaryType::Class ? (object.system ? LibraryId(0) : library) : 0);
            m_out.Record(object.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            m_out.Int32(id);
            m_out.String(schema->name);
            m_out.Int32(static_cast<std::int32_t>(schema->members.size()));
            for (const auto& member : schema->members)
                m_out.String(member.name);
            for (const auto& member : schema->members)
                m_out.Byte(static_cast<std::uint8_t>(member.type.binary));
            for (std::size_t i = 0; i < schema->members.size(); ++i)
                WriteTypeInfo(schema->members[i].type, memberLibraries[i]);
            if (!object.system)
                m_out.Int32(library);
        }
        for (std::size_t i = 0; i < schema->members.size(); ++i) {
            const Value& value = object.members[i];
            if (schema->members[i].type.binary == BinaryType::Primitive) {
                assert(value.kind == Value::Kind::Primitive && value.type == schema->members[i].type.primitive);
                m_out.Primitive(value.type, value.bits);
            } else {
                WriteReferenceOrNull(value);
            }
        }
    }

    void WriteTypeInfo(const MemberType& type, std::int32_t library)
    {
        switch (type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            m_out.Byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            m_out.String(type.className);
            break;
        case BinaryType::Class:
            m_out.String(type.className);
            m_out.Int32(library);
            break;
        default:
            break;
        }
    }

    void WriteReferenceOrNull(const Value& value)
    {
        assert(value.kind != Value::Kind::Primitive);
        if (value.IsNull()) {
            m_out.Record(RecordType::ObjectNull);
            return;
        }
        std::int32_t id = IdOf(value.object);
        m_out.Record(RecordType::MemberReference);
        m_out.Int32(id);
    }

    void WritePrimitiveArray(std::int32_t id, const PrimitiveArray& array)
    {
        m_out.Record(RecordType::ArraySinglePrimitive);
        m_out.Int32(id);
        m_out.Int32(static_cast<std::int32_t>(array.values.size()));
        m_out.Byte(static_cast<std::uint8_t>(array.type));
        for (auto bits : array.values)
            m_out.Primitive(array.type, bits);
    }

    void WriteClassArray(std::int32_t id, const ClassArray& array)
    {
        std::int32_t library = array.system ? 0 : LibraryId(array.library);
        m_out.Record(RecordType::BinaryArray);
        m_out.Int32(id);
        m_out.Byte(0); // single
        m_out.Int32(1);
        m_out.Int32(static_cast<std::int32_t>(array.elements.size()));
        MemberType element = array.system ? MemberType::SystemClassNamed(array.elementClass) : MemberType::ClassNamed(array.elementClass);
        m_out.Byte(static_cast<std::uint8_t>(element.binary));
        WriteTypeInfo(element, library);
        std::size_t i = 0;
        while (i < array.elements.size()) {
            if (!array.elements[i].IsNull()) {
                WriteReferenceOrNull(array.elements[i++]);
                continue;
            }
            std::size_t run = 0;
            while (i < array.elements.size() && array.elements[i].IsNull()) {
                ++run;
                ++i;
            }
            if (run == 1) {
                m_out.Record(RecordType::ObjectNull);
            } else if (run < 256) {
                m_out.Record(RecordType::ObjectNullMultiple256);
                m_out.Byte(static_cast<std::uint8_t>(run));
            } else {
                m_out.Record(RecordType::ObjectNullMultiple);
                m_out.Int32(static_cast<std::int32_t>(run));
            }
        }
    }

    const Schema& m_schema;
    const Graph& m_graph;
    std::vector<std::int32_t> m_ids;
    std::vector<std::int32_t> m_libraryIds;
    std::map<std::pair<std::string, std::size_t>, std::int32_t> m_metadata;
    std::deque<std::size_t> m_queue;
    std::int32_t m_next = 1;
    Output m_out;
};

} // namespace

Writer::Writer(const Schema& schema)
    : m_schema(schema)
{
}

std::vector<std::uint8_t> Writer::Write(const Graph& graph) const
{
    return GraphWriter(m_schema, graph).Run();
}

} // namespace engine::nrbf
