/*
 * Serialises an object graph by working through a queue that starts with the root. Writing an
 * object turns its references into ids, and the first reference to an object also puts it on the
 * queue, so objects that nothing reaches are not written. Libraries draw ids from the same
 * counter, which makes the order of calls part of the output. The state belongs to one run and is
 * used up by it.
 */
#include "engine/nrbf/Writer.h"

#include "engine/nrbf/Encoder.h"

#include <cassert>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>

namespace engine::nrbf {

namespace {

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
        // The header names the root's id, so the root is numbered before anything is written; as
        // m_next starts at 1, it gets id 1.
        m_ids[m_graph.root] = m_next++;
        m_out.Header(m_ids[m_graph.root]);
        m_queue.push_back(m_graph.root);
        while (!m_queue.empty()) {
            std::size_t index = m_queue.front();
            m_queue.pop_front();
            WriteObject(index);
        }
        m_out.Record(RecordType::MessageEnd);
        m_out.Flush();
        return std::move(m_bytes);
    }

private:
    // Zero in m_ids means "not met yet". The id is given out when the object is queued, not when
    // it is written, so references may point forward or form cycles and an object is still queued
    // only once.
    std::int32_t IdOf(std::size_t index)
    {
        assert(index < m_graph.objects.size());
        if (m_ids[index] == 0) {
            m_ids[index] = m_next++;
            m_queue.push_back(index);
        }
        return m_ids[index];
    }

    // The first call for a library writes its record on the spot, so call this before starting the
    // record that names the id, never in the middle of one.
    std::int32_t LibraryId(std::size_t library)
    {
        assert(library < m_graph.libraries.size());
        if (m_libraryIds[library] == 0) {
            m_libraryIds[library] = m_next++;
            m_out.Library(m_libraryIds[library], m_graph.libraries[library]);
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
        // Classes of the same name in different libraries need separate metadata. SIZE_MAX stands
        // in for the library of a system class, which has none.
        auto key = std::make_pair(object.className, object.system ? SIZE_MAX : object.library);
        auto first = m_metadata.find(key);
        if (first != m_metadata.end()) {
            m_out.ClassWithId(id, first->second);
        } else {
            // Later objects with this key refer to this id instead of repeating the member names
            // and types.
            m_metadata.emplace(key, id);
            // Libraries a record names are written before it. A class-typed member names
            // a class of its owner's library; a system class's, of the first library.
            std::int32_t library = object.system ? 0 : LibraryId(object.library);
            std::int32_t memberLibrary = library;
            for (const auto& member : schema->members)
                if (member.type.binary == BinaryType::Class && object.system)
                    memberLibrary = LibraryId(0);
            m_out.ClassRecord(*schema, id, library, memberLibrary);
        }
        // Values follow in schema order without names, after either kind of class record, so the
        // order must match the member list exactly.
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

    void WriteReferenceOrNull(const Value& value)
    {
        assert(value.kind != Value::Kind::Primitive);
        if (value.IsNull()) {
            m_out.Null();
            return;
        }
        m_out.Reference(IdOf(value.object));
    }

    void WritePrimitiveArray(std::int32_t id, const PrimitiveArray& array)
    {
        m_out.PrimitiveArrayStart(id, static_cast<std::int32_t>(array.values.size()), array.type);
        for (auto bits : array.values)
            m_out.Primitive(array.type, bits);
    }

    void WriteClassArray(std::int32_t id, const ClassArray& array)
    {
        std::int32_t library = array.system ? 0 : LibraryId(array.library);
        m_out.ClassArrayStart(id, static_cast<std::int32_t>(array.elements.size()),
            array.system ? BinaryType::SystemClass : BinaryType::Class, array.elementClass, library);
        std::size_t i = 0;
        while (i < array.elements.size()) {
            if (!array.elements[i].IsNull()) {
                WriteReferenceOrNull(array.elements[i++]);
                continue;
            }
            // Takes in the whole run of nulls: the elements A, null, null, B give a reference,
            // NullRun(2) and a reference.
            std::size_t run = 0;
            while (i < array.elements.size() && array.elements[i].IsNull()) {
                ++run;
                ++i;
            }
            m_out.NullRun(run);
        }
    }

    const Schema& m_schema;
    const Graph& m_graph;
    std::vector<std::int32_t> m_ids;
    std::vector<std::int32_t> m_libraryIds;
    std::map<std::pair<std::string, std::size_t>, std::int32_t> m_metadata;
    std::deque<std::size_t> m_queue;
    std::int32_t m_next = 1;
    std::vector<std::uint8_t> m_bytes;
    // Built from m_bytes, so it must stay declared after it: members are initialised in order of
    // declaration.
    Encoder m_out { m_bytes };
};

} // namespace

Writer::Writer(const Schema& schema)
    : m_schema(schema)
{
}

// A new GraphWriter for each call starts the ids at 1 again and carries no metadata over from an
// earlier graph.
std::vector<std::uint8_t> Writer::Write(const Graph& graph) const
{
    return GraphWriter(m_schema, graph).Run();
}

} // namespace engine::nrbf
