#include "core/save/PlayerDataFormat.h"

#include "core/save/PlayerDataFields.h"

#include <string>

namespace PlayerDataFormat {

using namespace detail;

namespace {

struct Fault {
    std::size_t offset;
    std::string message;
};

class RecordBuilder {
public:
    RecordBuilder(const Graph& graph, const ClassObject& root)
        : m_graph(graph)
        , m_members(&root.members)
    {
    }

    void Int(const char*, int& v) { v = Next().AsInt32(); }
    void Float(const char*, float& v) { v = Next().AsSingle(); }
    void Bool(const char*, bool& v) { v = Next().AsBoolean(); }
    void Date(const char*, engine::DateTime& v) { v = engine::DateTime::FromBinary(Next().bits); }
    void Ints(const char*, std::vector<int>& v) { v = IntsOf(Next()); }
    void Bools(const char*, std::vector<bool>& v)
    {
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
        Elements(Next(), v, [&](const ClassObject& c, Category& out) { out.itemsOwned = ListOf(c.members[0]); });
    }
    void Characters(const char*, std::vector<Character>& v)
    {
        Elements(Next(), v, [&](const ClassObject& c, Character& out) { out.itemsInUse = IntsOf(c.members[0]); });
    }

private:
    const Value& Next() { return (*m_members)[m_next++]; }

    // The reader has checked that every reference leads to the type its member declares.
    const PrimitiveArray* ArrayOf(const Value& v) const
    {
        return v.IsNull() ? nullptr : &std::get<PrimitiveArray>(m_graph.objects[v.object].data);
    }

    std::vector<int> IntsOf(const Value& v) const
    {
        std::vector<int> out;
        if (auto* a = ArrayOf(v))
            for (auto bits : a->values)
                out.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        return out;
    }

    std::vector<int> ListOf(const Value& v) const
    {
        if (v.IsNull())
            return {};
        const Object& object = m_graph.objects[v.object];
        const auto& list = std::get<ClassObject>(object.data);
        auto items = IntsOf(list.members[0]);
        int size = list.members[1].AsInt32();
        if (size < 0 || static_cast<std::size_t>(size) > items.size())
            throw Fault { object.offset, "a List<int> of _size " + std::to_string(size) + " holds only " + std::to_string(items.size()) + " _items" };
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
        out.resize(array.elements.size());
        for (std::size_t i = 0; i < array.elements.size(); ++i)
            if (!array.elements[i].IsNull())
                fill(std::get<ClassObject>(m_graph.objects[array.elements[i].object].data), out[i]);
    }

    const Graph& m_graph;
    const std::vector<Value>* m_members;
    std::size_t m_next = 0;
};

} // namespace

ReadResult DeserializeThroughGraph(std::span<const std::uint8_t> bytes)
{
    ReadResult result;
    auto read = Reader(RecordSchema(), RecordLimits()).Read(bytes);
    if (!read.ok) {
        result.error = read.error.ToString();
        result.stop = read.error.cause == Error::Cause::End ? ReadResult::Stop::End
            : read.error.cause == Error::Cause::Bound       ? ReadResult::Stop::Bound
                                                            : ReadResult::Stop::Fault;
        return result;
    }
    try {
        RecordBuilder builder(read.graph, std::get<ClassObject>(read.graph.objects[read.graph.root].data));
        VisitFields(result.record, builder);
    } catch (const Fault& fault) {
        result.record = {};
        result.error = Error { fault.offset, fault.message }.ToString();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace PlayerDataFormat
