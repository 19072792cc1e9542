/*
 * Reads a save in two stages: the generic Reader turns the bytes into a Graph checked against the
 * schema, then RecordBuilder copies the root's members into a PlayerData. Members are matched by
 * position, not by name, so the VisitFields walk and the schema must agree in order, which they do
 * by sharing one field list. References are followed by index into the graph's objects. A failure
 * in either stage returns an error instead of a partly filled record.
 */
#include "core/save/PlayerDataFormat.h"

#include "core/save/PlayerDataFields.h"

#include <optional>
#include <string>

namespace PlayerDataFormat {

using namespace detail;

namespace {

// Serves one walk over one root, since its position moves only forward. It keeps a reference to
// the graph and a pointer to the root's members, so both must outlive it.
class RecordBuilder {
public:
    RecordBuilder(const Graph& graph, const ClassObject& root)
        : m_graph(graph)
        , m_members(&root.members)
    {
    }

    // A value the graph holds that the record cannot take, if one was met.
    const std::optional<engine::Error>& Fault() const { return m_fault; }

    // Each visitor method must take exactly one value through Next, even when that value is null;
    // otherwise all later fields would read their neighbour's value.
    void Int(const char*, int& v) { v = Next().AsInt32(); }
    void Float(const char*, float& v) { v = Next().AsSingle(); }
    void Bool(const char*, bool& v) { v = Next().AsBoolean(); }
    void Date(const char*, engine::DateTime& v) { v = engine::DateTime::FromBinary(Next().bits); }
    void Ints(const char*, std::vector<int>& v) { v = IntsOf(Next()); }
    void Bools(const char*, std::vector<bool>& v)
    {
        // Cleared first, so a null member leaves an empty vector.
        v.clear();
        if (auto* a = ArrayOf(Next()))
            for (auto bits : a->values)
                v.push_back(bits != 0);
    }
    void Dates(const char*, std::vector<engine::DateTime>& v)
    {
        v.clear();
        if (auto* a = ArrayOf(Next()))
            for (auto bits : a->values)
                v.push_back(engine::DateTime::FromBinary(bits));
    }
    void Categories(const char*, std::vector<Category>& v)
    {
        // The schema gives Category a single member, itemsOwned, hence index 0; Character is read
        // the same way.
        Elements(Next(), v, [&](const ClassObject& c, Category& out) { out.itemsOwned = ListOf(c.members[0]); });
    }
    void Characters(const char*, std::vector<Character>& v)
    {
        Elements(Next(), v, [&](const ClassObject& c, Character& out) { out.itemsInUse = IntsOf(c.members[0]); });
    }

private:
    // Unchecked: the root must hold one value per visited field.
    const Value& Next() { return (*m_members)[m_next++]; }

    // The reader has checked that every reference leads to the type its member declares.
    const PrimitiveArray* ArrayOf(const Value& v) const
    {
        // Null comes back as nullptr, which the callers turn into an empty vector.
        return v.IsNull() ? nullptr : &std::get<PrimitiveArray>(m_graph.objects[v.object].data);
    }

    std::vector<int> IntsOf(const Value& v) const
    {
        std::vector<int> out;
        // A stored value is wider than an int, so its low 32 bits are taken and read as signed:
        // 0xFFFFFFFF gives -1.
        if (auto* a = ArrayOf(v))
            for (auto bits : a->values)
                out.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        return out;
    }

    // Members come in schema order: _items, _size, _version. The array may be longer than the
    // list, so _items {5, 6, 7, 0} with _size 3 gives {5, 6, 7}. A _size that is negative or
    // beyond the array records a fault and gives an empty list.
    std::vector<int> ListOf(const Value& v) const
    {
        if (v.IsNull())
            return {};
        const Object& object = m_graph.objects[v.object];
        const auto& list = std::get<ClassObject>(object.data);
        auto items = IntsOf(list.members[0]);
        int size = list.members[1].AsInt32();
        if (size < 0 || static_cast<std::size_t>(size) > items.size()) {
            // The first fault is the one named; the rest of the record is built and dropped.
            if (!m_fault)
                m_fault = engine::Error { "a List<int> of _size " + std::to_string(size) + " holds only " + std::to_string(items.size()) + " _items", object.offset };
            return {};
        }
        items.resize(static_cast<std::size_t>(size));
        return items;
    }

    // A null element (a hole some older files have) reads as an entry with nothing in it.
    template <typename T, typename Fill>
    void Elements(const Value& v, std::vector<T>& out, Fill fill) const
    {
        out.clear();
        if (v.IsNull())
            return;
        const auto& array = std::get<ClassArray>(m_graph.objects[v.object].data);
        // Sizing first keeps every entry at its own index: a hole at 1 leaves out[1] empty, and
        // element 2 still lands in out[2].
        out.resize(array.elements.size());
        for (std::size_t i = 0; i < array.elements.size(); ++i)
            if (!array.elements[i].IsNull())
                fill(std::get<ClassObject>(m_graph.objects[array.elements[i].object].data), out[i]);
    }

    const Graph& m_graph;
    const std::vector<Value>* m_members;
    std::size_t m_next = 0;
    // Mutable because ListOf is const yet has to report a bad _size.
    mutable std::optional<engine::Error> m_fault;
};

} // namespace

engine::Expected<PlayerData> DeserializeThroughGraph(std::span<const std::uint8_t> bytes)
{
    auto read = Reader(RecordSchema(), RecordLimits()).Read(bytes);
    if (!read.ok) {
        // Translates the reader's cause into the engine's. Deserialize and its callers rely on it
        // to tell the end of the bytes or a bound from a real fault.
        const engine::Error::Cause cause = read.error.cause == Error::Cause::End ? engine::Error::Cause::End
            : read.error.cause == Error::Cause::Bound                            ? engine::Error::Cause::Bound
                                                                                 : engine::Error::Cause::Fault;
        return engine::Error { std::move(read.error.message), read.error.offset, cause };
    }
    PlayerData record;
    // The builder points into `read`, which stays in scope until the record is done.
    RecordBuilder builder(read.graph, std::get<ClassObject>(read.graph.objects[read.graph.root].data));
    VisitFields(record, builder);
    // A bad list does not stop the walk, so the fault can be checked only once all fields are
    // visited.
    if (builder.Fault())
        return *builder.Fault();
    return record;
}

} // namespace PlayerDataFormat
