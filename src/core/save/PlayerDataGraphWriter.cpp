/*
 * Turns the record into a generic object graph and lets Writer encode it. The VisitFields walk
 * appends one Value per field to the root's members: plain fields hold their value, while arrays
 * and class arrays are added to the graph as objects and referred to. Children enter the graph
 * before the object that refers to them, so the root goes in last. Empty arrays and lists become
 * null and add no object.
 */
#include "core/save/PlayerDataFormat.h"

#include "core/save/PlayerDataFields.h"

namespace PlayerDataFormat {

using namespace detail;

namespace {

class GraphBuilder {
public:
    Graph graph;
    // Where the visited fields go. It must be set before the walk, and its target must stay in
    // place until the walk ends.
    std::vector<Value>* out = nullptr;

    void Int(const char*, int v) { out->push_back(Value::Int32(v)); }
    void Float(const char*, float v) { out->push_back(Value::Single(v)); }
    void Bool(const char*, bool v) { out->push_back(Value::Boolean(v)); }
    void Date(const char*, engine::DateTime v) { out->push_back(Value::DateTime(v.ToBinary())); }
    // A plain array has no spare places, so its capacity is its size; ListRef passes a larger one.
    void Ints(const char*, const std::vector<int>& v) { out->push_back(IntArray(v, v.size())); }
    void Bools(const char*, const std::vector<bool>& v)
    {
        // Built even for an empty vector; ArrayRef then drops it and gives null.
        PrimitiveArray a { PrimitiveType::Boolean, {} };
        for (bool b : v)
            a.values.push_back(b ? 1 : 0);
        out->push_back(ArrayRef(v.empty(), std::move(a)));
    }
    void Dates(const char*, const std::vector<engine::DateTime>& v)
    {
        PrimitiveArray a { PrimitiveType::DateTime, {} };
        for (auto d : v)
            a.values.push_back(d.ToBinary());
        out->push_back(ArrayRef(v.empty(), std::move(a)));
    }
    void Categories(const char*, const std::vector<Category>& v)
    {
        out->push_back(ClassArrayRef("Category", v, [&](const Category& c) { return ListRef(c.itemsOwned); }));
    }
    void Characters(const char*, const std::vector<Character>& v)
    {
        out->push_back(ClassArrayRef("Character", v, [&](const Character& c) { return IntArray(c.itemsInUse, c.itemsInUse.size()); }));
    }

private:
    Value ArrayRef(bool empty, PrimitiveArray array)
    {
        return empty ? Value::Null() : Value::Ref(graph.Add(Object { std::move(array) }));
    }

    // `capacity` must be at least v.size(), as the loop writes by index into that many zeros. The
    // cast through uint32 keeps a negative number within 32 bits: -1 is held as 0xFFFFFFFF,
    // without sign bits above.
    Value IntArray(const std::vector<int>& v, std::size_t capacity)
    {
        PrimitiveArray a { PrimitiveType::Int32, {} };
        a.values.assign(capacity, 0);
        for (std::size_t i = 0; i < v.size(); ++i)
            a.values[i] = static_cast<std::uint32_t>(v[i]);
        return ArrayRef(v.empty(), std::move(a));
    }

    // The game fills its lists one Add at a time, so a list holds what .NET's List
    // then holds: a capacity of 4 doubling as needed, and one version step per item.
    Value ListRef(const std::vector<int>& items)
    {
        if (items.empty())
            return Value::Null();
        // Five items give a capacity of 8: _items holds the five and three zeros, while _size and
        // _version are both 5. ListCapacity in the stream writer follows the same rule, and the
        // two must agree for the bytes to match.
        std::size_t capacity = 4;
        while (capacity < items.size())
            capacity *= 2;
        ClassObject list { ListOfInt, true, 0, {} };
        // In the order the schema declares them: _items, _size, _version.
        list.members = { IntArray(items, capacity), Value::Int32(static_cast<int>(items.size())), Value::Int32(static_cast<int>(items.size())) };
        return Value::Ref(graph.Add(Object { std::move(list) }));
    }

    // Wraps each item in an object whose one member comes from `member`, which may itself add
    // objects to the graph. An item with nothing in it still gets an object, with a null member,
    // so the array holds no null elements and the indexes keep their meaning.
    template <typename T, typename Member>
    Value ClassArrayRef(const char* className, const std::vector<T>& items, Member member)
    {
        if (items.empty())
            return Value::Null();
        ClassArray array { className, false, 0, {} };
        for (const T& item : items) {
            ClassObject object { className, false, 0, { member(item) } };
            array.elements.push_back(Value::Ref(graph.Add(Object { std::move(object) })));
        }
        return Value::Ref(graph.Add(Object { std::move(array) }));
    }
};

} // namespace

std::vector<std::uint8_t> SerializeThroughGraph(const PlayerData& record)
{
    GraphBuilder builder;
    builder.graph.libraries.push_back(LibraryName);
    ClassObject root { "PlayerData", false, 0, {} };
    // The walk fills root.members through this pointer, so the root is moved into the graph only
    // afterwards; nothing is visited after that move.
    builder.out = &root.members;
    VisitFields(record, builder);
    // Writer starts from this index, known only once the root has been added.
    builder.graph.root = builder.graph.Add(Object { std::move(root) });
    return Writer(RecordSchema()).Write(builder.graph);
}

} // namespace PlayerDataFormat
