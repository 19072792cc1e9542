/*
 * Checks the NRBF reader and writer against one small file spelled out byte by byte. ValidFile and
 * ValidGraph hold the same content in two forms, so the tests can compare written bytes, read them
 * back and write the result again. A malformed case starts from the same bytes, changes them, the
 * limits or both, and checks the message and the offset of the refusal. Tests reach objects by
 * their index in ValidGraph and bytes by their mark in ValidFile, so a change to either function
 * must be carried into the other and into those tests.
 */
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using namespace engine::nrbf;

// Root "Box" with a primitive of each kind we store, an int array and an array of
// "Item"; an Item has a weight and may point at another Item.
Schema TestSchema()
{
    Schema s;
    s.rootClass = "Box";
    // The order of the members matters twice: the reader expects the names in this order, as the
    // swapped-members case shows, and the tests pick members by position, so values is members[3]
    // and items is members[4].
    s.classes.push_back({ "Box", false,
        { { "n", MemberType::Of(PrimitiveType::Int32) },
            { "on", MemberType::Of(PrimitiveType::Boolean) },
            { "at", MemberType::Of(PrimitiveType::DateTime) },
            { "values", MemberType::ArrayOf(PrimitiveType::Int32) },
            { "items", MemberType::ClassNamed("Item[]") } } });
    s.classes.push_back({ "Item", false,
        { { "weight", MemberType::Of(PrimitiveType::Int32) }, { "next", MemberType::ClassNamed("Item") } } });
    return s;
}

// Assembles a file by hand and remembers where named fields start.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Offsets into b at the time of the Mark call. Later edits to b do not move them, so a mark
    // behind a change of length no longer points at its field.
    std::map<std::string, std::size_t> marks;

    Bytes& Mark(const std::string& name)
    {
        marks[name] = b.size();
        return *this;
    }
    Bytes& U8(std::uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    // Appends the low byte first, working on the unsigned pattern: 256 becomes 00 01 00 00 and -1
    // becomes FF FF FF FF.
    Bytes& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& I64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Writes the length as a single byte, which suits the format only below 128 bytes: from there
    // on the high bit means that another length byte follows. Cases that need a longer length
    // write its bytes themselves.
    Bytes& Str(const std::string& s)
    {
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

// The top two bits hold the kind and the other 62 the ticks; 0x88 starts with binary 10, which
// marks local time. A value with the kind set shows that the raw bits survive, not just the ticks.
constexpr std::uint64_t SomeDate = 0x88DC0D6AE8AED687ull; // local, with milliseconds

// What BinaryFormatter writes for a Box holding values {5, 6} and items {a, null, null, null, b}.
Bytes ValidFile()
{
    // Ids in the file: Box 1, the library 2, values 3, items 4, item a 5, item b 6. Objects and
    // libraries draw on the same numbers, so an id taken by one is not free for the other.
    Bytes f;
    f.Mark("header").U8(0x00).Mark("root").I32(1).I32(-1).Mark("major").I32(1).Mark("minor").I32(0);
    f.Mark("library").U8(0x0C).I32(2).Str("Lib, Version=1.0.0.0");
    f.Mark("box").U8(0x05).Mark("boxId").I32(1).Mark("boxName").Str("Box").Mark("count").I32(5);
    f.Mark("name n").Str("n").Str("on").Str("at").Str("values").Str("items");
    // The types come in two passes: first one binary type per member, then the extra data in
    // member order. Here four members add a primitive type, and items adds a class name with its
    // library id.
    f.Mark("binary n").U8(0).U8(0).U8(0).Mark("binary values").U8(7).U8(4);
    f.Mark("primitive n").U8(8).U8(1).U8(13).U8(8).Mark("items type").Str("Item[]").Mark("items lib").I32(2);
    f.Mark("box lib").I32(2);
    // Primitive members sit in the record as bare values, without a record type in front, so a
    // reader can find them only through the types declared above.
    f.Mark("value n").I32(7).Mark("value on").U8(1).Mark("value at").I64(SomeDate);
    // Both references point forward: ids 3 and 4 belong to records that come later, so a reader
    // cannot judge a reference until it has seen the rest.
    f.Mark("ref values").U8(0x09).Mark("ref values id").I32(3).U8(0x09).I32(4);
    f.Mark("values").U8(0x0F).I32(3).Mark("values length").I32(2).Mark("values type").U8(8).I32(5).I32(6);
    f.Mark("items").U8(0x07).I32(4).Mark("array type").U8(0).Mark("rank").I32(1).Mark("items length").I32(5);
    f.Mark("element type").U8(4).Str("Item").I32(2);
    f.Mark("element a").U8(0x09).I32(5).Mark("null run").U8(0x0D).Mark("run count").U8(3).U8(0x09).I32(6);
    // The first Item carries the full class description; item b below repeats none of it and names
    // id 5 as the record to take it from.
    f.Mark("item a").U8(0x05).Mark("item a id").I32(5).Str("Item").I32(2).Str("weight").Str("next").U8(0).U8(4).U8(8).Str("Item").I32(2).I32(2);
    f.Mark("item a weight").I32(42).Mark("item a next").U8(0x0A);
    f.Mark("item b").U8(0x01).I32(6).Mark("metadata").I32(5).I32(43).U8(0x0A);
    f.Mark("end").U8(0x0B);
    return f;
}

Graph ValidGraph()
{
    // Add returns the index that Value::Ref takes. The order of the calls gives values 0, item a
    // 1, item b 2, items 3 and Box 4, and later tests use these numbers directly. They are not the
    // ids in the file, where Box is 1 and values is 3.
    Graph g;
    g.libraries.push_back("Lib, Version=1.0.0.0");
    auto item = [&](int weight) { return g.Add(Object { ClassObject { "Item", false, 0, { Value::Int32(weight), Value::Null() } } }); };
    auto values = g.Add(Object { PrimitiveArray { PrimitiveType::Int32, { 5, 6 } } });
    auto a = item(42);
    auto b = item(43);
    auto items = g.Add(Object { ClassArray { "Item", false, 0, { Value::Ref(a), Value::Null(), Value::Null(), Value::Null(), Value::Ref(b) } } });
    g.root = g.Add(Object { ClassObject { "Box", false, 0,
        { Value::Int32(7), Value::Boolean(true), Value::DateTime(SomeDate), Value::Ref(values), Value::Ref(items) } } });
    return g;
}

// The offset of the first byte that differs, or the shorter length.
std::size_t FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Equal sizes and a first difference at the full length together mean equal bytes. A failure then
// reports the offset to look at instead of two long byte lists.
TEST(NrbfWriter, WritesWhatBinaryFormatterWrites)
{
    Schema schema = TestSchema();
    auto ours = Writer(schema).Write(ValidGraph());
    auto expected = ValidFile().b;
    EXPECT_EQ(ours.size(), expected.size());
    EXPECT_EQ(FirstDifference(ours, expected), expected.size());
}

// A single null takes the one-byte record, 2 to 255 the form with a one-byte count, and 256 the
// form with a four-byte count, where 256 is 00 01 00 00. The cases sit on both sides of each
// switch.
TEST(NrbfWriter, CollapsesNullRunsByLength)
{
    Schema schema = TestSchema();
    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> run;
    };
    for (const Case& c : { Case { 1, { 0x0A } }, Case { 2, { 0x0D, 2 } }, Case { 255, { 0x0D, 255 } }, Case { 256, { 0x0E, 0, 1, 0, 0 } } }) {
        Graph g = ValidGraph();
        auto& items = std::get<ClassArray>(g.objects[3].data);
        items.elements.assign(c.nulls, Value::Null());
        auto bytes = Writer(schema).Write(g);
        // The offset from the unchanged file still applies, because the array length before it
        // takes four bytes whatever its value and nothing earlier depends on the elements.
        auto at = ValidFile().marks["element a"];
        ASSERT_GT(bytes.size(), at + c.run.size());
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + c.run.size()), c.run) << c.nulls;
        // Items nobody references are not written at all, and the file still reads.
        auto read = Reader(schema).Read(bytes);
        ASSERT_TRUE(read.ok) << read.error.ToString();
        const auto& box = std::get<ClassObject>(read.graph.objects[read.graph.root].data);
        EXPECT_EQ(std::get<ClassArray>(read.graph.objects[box.members[4].object].data).elements.size(), c.nulls);
    }
}

TEST(NrbfReader, ReadsTheGraphBack)
{
    Schema schema = TestSchema();
    auto read = Reader(schema).Read(ValidFile().b);
    ASSERT_TRUE(read.ok) << read.error.ToString();
    const Graph& g = read.graph;
    ASSERT_EQ(g.libraries, std::vector<std::string> { "Lib, Version=1.0.0.0" });
    const auto& box = std::get<ClassObject>(g.objects[g.root].data);
    EXPECT_EQ(box.className, "Box");
    EXPECT_EQ(box.members[0].AsInt32(), 7);
    EXPECT_TRUE(box.members[1].AsBoolean());
    EXPECT_EQ(box.members[2].bits, SomeDate);
    EXPECT_EQ(std::get<PrimitiveArray>(g.objects[box.members[3].object].data).values, (std::vector<std::uint64_t> { 5, 6 }));
    const auto& items = std::get<ClassArray>(g.objects[box.members[4].object].data);
    ASSERT_EQ(items.elements.size(), 5u);
    EXPECT_TRUE(items.elements[1].IsNull() && items.elements[2].IsNull() && items.elements[3].IsNull());
    EXPECT_EQ(std::get<ClassObject>(g.objects[items.elements[0].object].data).members[0].AsInt32(), 42);
    EXPECT_EQ(std::get<ClassObject>(g.objects[items.elements[4].object].data).members[0].AsInt32(), 43);
    // Written again, the graph gives the same bytes.
    auto again = Writer(schema).Write(g);
    EXPECT_EQ(again.size(), ValidFile().b.size());
    EXPECT_EQ(FirstDifference(again, ValidFile().b), ValidFile().b.size());
}

// Two elements naming one object must come back as one index, not as two equal copies. The final
// comparison also shows that reading loses nothing the writer needs.
TEST(NrbfReader, SharedReferencesAreWrittenOnceAndReadBack)
{
    Schema schema = TestSchema();
    Graph g = ValidGraph();
    auto& items = std::get<ClassArray>(g.objects[3].data);
    items.elements = { Value::Ref(1), Value::Ref(1) };
    std::get<ClassObject>(g.objects[2].data).members[1] = Value::Ref(1);
    auto bytes = Writer(schema).Write(g);
    auto read = Reader(schema).Read(bytes);
    ASSERT_TRUE(read.ok) << read.error.ToString();
    const auto& box = std::get<ClassObject>(read.graph.objects[read.graph.root].data);
    const auto& back = std::get<ClassArray>(read.graph.objects[box.members[4].object].data);
    ASSERT_EQ(back.elements.size(), 2u);
    EXPECT_EQ(back.elements[0].object, back.elements[1].object);
    EXPECT_EQ(Writer(schema).Write(read.graph), bytes);
}

// A primitive array carries each element in its own bytes: one as long as the file
// holds reads, however far past the caps on class arrays, which a run of nulls can
// make long in a few bytes.
TEST(NrbfReader, APrimitiveArrayAsLongAsItsBytesReads)
{
    Schema schema = TestSchema();
    Graph g = ValidGraph();
    auto& values = std::get<PrimitiveArray>(g.objects[0].data).values;
    values.resize(100'000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = i;
    auto bytes = Writer(schema).Write(g);
    // Both caps are a hundred times below the 100,000 elements, so the read succeeds only if they
    // leave primitive arrays alone. Those answer to maxPrimitiveElements and to the bytes left in
    // the file.
    Limits limits;
    limits.maxArrayLength = 1000;
    limits.maxTotalElements = 1000;
    auto read = Reader(schema, limits).Read(bytes);
    ASSERT_TRUE(read.ok) << read.error.ToString();
    const auto& box = std::get<ClassObject>(read.graph.objects[read.graph.root].data);
    EXPECT_EQ(std::get<PrimitiveArray>(read.graph.objects[box.members[3].object].data).values, values);
}

// A chain far deeper than any call stack could follow.
TEST(NrbfReader, DeepChainsNeedNoRecursion)
{
    Schema schema = TestSchema();
    Graph g = ValidGraph();
    const std::size_t depth = 200'000;
    std::size_t head = 1; // item a
    // Each pass hangs a new Item on the previous one, starting at item a. head is an index and the
    // object is looked up again after Add, so no reference is held while objects are added.
    for (std::size_t i = 0; i < depth; ++i) {
        auto next = g.Add(Object { ClassObject { "Item", false, 0, { Value::Int32(static_cast<int>(i)), Value::Null() } } });
        std::get<ClassObject>(g.objects[head].data).members[1] = Value::Ref(next);
        head = next;
    }
    auto bytes = Writer(schema).Write(g);
    Limits limits;
    // A cap equal to the file's size is enough, so the limit is inclusive. The ten spare records
    // leave room for what is outside the chain: header, library, Box, two arrays, item a, item b
    // and the end.
    limits.maxBytes = bytes.size();
    limits.maxRecords = depth + 10;
    auto read = Reader(schema, limits).Read(bytes);
    ASSERT_TRUE(read.ok) << read.error.ToString();
    EXPECT_EQ(read.graph.objects.size(), g.objects.size());
}

// Cuts the file at every length from 0 to one byte short, where only the end record is missing.
// The error must be about running out of data and not about a half-read value, and its offset must
// not lie past the cut.
TEST(NrbfReader, EveryTruncationIsRefused)
{
    Schema schema = TestSchema();
    auto file = ValidFile().b;
    for (std::size_t length = 0; length < file.size(); ++length) {
        auto read = Reader(schema).Read(std::span(file.data(), length));
        ASSERT_FALSE(read.ok) << length;
        EXPECT_NE(read.error.message.find("unexpected end of data"), std::string::npos) << length << ": " << read.error.ToString();
        EXPECT_LE(read.error.offset, length);
    }
}

// One way to break the file and the refusal it must cause: the message has to contain `error`, and
// the offset has to match exactly.
struct Malformed {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::string mark; // where the error points: this mark plus `delta`
    std::size_t delta;
    std::string error;
    Limits limits = {};
};

// Replaces `replaced` bytes at the mark with `bytes`, which may be shorter or longer; with 0 it
// only inserts. The marks stay as they were. at() throws on an unknown mark, where operator[]
// would quietly give offset 0 and edit the header.
void Put(Bytes& f, const std::string& mark, std::vector<std::uint8_t> bytes, std::size_t replaced, std::size_t delta = 0)
{
    auto at = f.b.begin() + static_cast<std::ptrdiff_t>(f.marks.at(mark) + delta);
    at = f.b.erase(at, at + static_cast<std::ptrdiff_t>(replaced));
    f.b.insert(at, bytes.begin(), bytes.end());
}
// Builds an edit that overwrites as many bytes as it is given, so later fields keep their offsets.
// The lambda captures by copy because it runs long after Set has returned.
auto Set(const std::string& mark, std::vector<std::uint8_t> bytes, std::size_t delta = 0)
{
    return [=](Bytes& f) { Put(f, mark, bytes, bytes.size(), delta); };
}
std::vector<std::uint8_t> Le32(std::int32_t v)
{
    Bytes b;
    b.I32(v);
    return b.b;
}
Limits With(std::function<void(Limits&)> f)
{
    Limits l;
    f(l);
    return l;
}

class NrbfMalformed : public testing::TestWithParam<Malformed> { };

TEST_P(NrbfMalformed, IsRefusedWithWhatAndWhere)
{
    const Malformed& c = GetParam();
    Schema schema = TestSchema();
    Bytes f = ValidFile();
    // The offset comes from the undamaged file, so a case must not move the field its error points
    // at. The long null run, for example, keeps its count one byte after the record type.
    std::size_t expectedOffset = f.marks.at(c.mark) + c.delta;
    c.edit(f);
    auto read = Reader(schema, c.limits).Read(f.b);
    ASSERT_FALSE(read.ok);
    EXPECT_NE(read.error.message.find(c.error), std::string::npos) << read.error.ToString();
    EXPECT_EQ(read.error.offset, expectedOffset) << read.error.ToString();
}

// Length bytes carry seven bits each, low group first: FF 7F is 127 + 127 * 128 = 16383, and FF FF
// FF FF 0F is 2^32 - 1. The string cap is raised for 16383 so that the end of the data is what
// stops it. A dangling id shows up only after the later records are read and is reported at the
// reference record, while id 0 is refused at the id field. Metadata id 6 is item b's own id, which
// does not count as earlier. One of five elements precedes the null run, so 4 are left.
const Malformed Cases[] = {
    // The header.
    { "not a header", Set("header", { 0x0C }), "header", 0, "does not start with a header" },
    { "major 2", Set("major", Le32(2)), "major", 0, "major version 2, expected 1" },
    { "minor 1", Set("minor", Le32(1)), "minor", 0, "minor version 1, expected 0" },
    { "root id 0", Set("root", Le32(0)), "root", 0, "the root id is 0" },
    // Record types.
    { "unknown record", Set("end", { 0x02 }), "end", 0, "unknown record type 0x02" },
    { "stray reference", Set("end", { 0x09 }), "end", 0, "outside of a member or an array" },
    { "second header", Set("end", { 0x00 }), "end", 0, "a second header record" },
    { "inline object as a member", Set("ref values", { 0x0F }), "ref values", 0, "holds record type 0x0F, expected a reference or null" },
    { "inline object as an element", Set("element a", { 0x05 }), "element a", 0, "array element holds record type 0x05" },
    // Type codes.
    { "binary type 8", Set("binary n", { 8 }), "binary n", 0, "invalid binary type 8" },
    { "primitive type 4", Set("primitive n", { 4 }), "primitive n", 0, "invalid primitive type 4" },
    { "array primitive type 17", Set("values type", { 17 }), "values type", 0, "invalid primitive type 17" },
    { "array of strings", Set("values type", { 18 }), "values type", 0, "not supported" },
    { "jagged array", Set("array type", { 1 }), "array type", 0, "array type 1 is not supported" },
    { "rank 2", Set("rank", Le32(2)), "rank", 0, "array rank 2, expected 1" },
    { "binary array of primitives", Set("element type", { 0 }), "element type", 0, "binary arrays of binary type 0 are not supported" },
    // Strings.
    { "six length bytes", [](Bytes& f) { Put(f, "boxName", { 0x80, 0x80, 0x80, 0x80, 0x80, 0x01 }, 1); }, "boxName", 0, "more than 5 bytes" },
    { "length past 2^31", [](Bytes& f) { Put(f, "boxName", { 0xFF, 0xFF, 0xFF, 0xFF, 0x0F }, 1); }, "boxName", 0, "more than 5 bytes or passes 2^31" },
    { "string longer than the file", [](Bytes& f) { Put(f, "boxName", { 0xFF, 0x7F }, 1); }, "boxName", 2, "unexpected end of data: the class name needs 16383 bytes", With([](Limits& l) { l.maxStringBytes = 1 << 20; }) },
    { "string above the cap", Set("boxName", { 0x7F }), "boxName", 0, "a string of 127 bytes, more than the cap of 100", With([](Limits& l) { l.maxStringBytes = 100; }) },
    { "invalid UTF-8", Set("boxName", { 0xC0, 0x80 }, 1), "boxName", 1, "invalid UTF-8" },
    { "surrogate in UTF-8", [](Bytes& f) { Put(f, "boxName", { 3, 0xED, 0xA0, 0x80 }, 4); }, "boxName", 1, "invalid UTF-8" },
    // The schema.
    { "unknown class", Set("boxName", { 'B', 'a', 'x' }, 1), "boxName", 0, "unknown class 'Bax'" },
    { "user class as a system class", Set("box", { 0x04 }), "box", 0, "'Box' is written as a system class" },
    { "a member missing", Set("count", Le32(4)), "count", 0, "has 4 members, expected 5" },
    { "negative member count", Set("count", Le32(-1)), "count", 0, "has -1 members, expected 5" },
    { "a member renamed", Set("name n", { 'm' }, 1), "name n", 0, "member 'm' where 'n' is expected" },
    { "members swapped", [](Bytes& f) { Put(f, "name n", { 2, 'o', 'n', 1, 'n' }, 5); }, "name n", 0, "member 'on' where 'n' is expected" },
    { "binary type changed", Set("binary values", { 4 }), "binary values", 0, "member 'values' has binary type 4, expected 7" },
    { "primitive type changed", Set("primitive n", { 11 }), "primitive n", 0, "member 'n' is declared as primitive type 11, expected 8" },
    { "member class changed", Set("items type", { 'J' }, 1), "items type", 0, "member 'items' is declared as 'Jtem[]', expected 'Item[]'" },
    { "array of an unknown class", Set("element type", { 'J' }, 2), "element type", 1, "an array of unknown class 'Jtem'" },
    // Counts.
    { "negative array length", Set("values length", Le32(-1)), "values length", 0, "negative array length -1" },
    { "class array above the cap", [](Bytes&) {}, "items length", 0, "array length 5 is above the cap of 4", With([](Limits& l) { l.maxArrayLength = 4; }) },
    { "array longer than the file", Set("values length", Le32(1000)), "values length", 0, "array length 1000 needs 4000 bytes" },
    { "huge binary array", Set("items length", Le32(0x7FFFFFFF)), "items length", 0, "above the cap" },
    { "class array elements above the file's cap", [](Bytes&) {}, "items length", 0, "more than 4 array elements", With([](Limits& l) { l.maxTotalElements = 4; }) },
    { "primitive elements above the file's cap", [](Bytes&) {}, "values length", 0, "more than 1 primitive array elements", With([](Limits& l) { l.maxPrimitiveElements = 1; }) },
    { "empty null run", Set("run count", { 0 }), "run count", 0, "a run of 0 nulls" },
    { "null run past the end", Set("run count", { 5 }), "run count", 0, "a run of 5 nulls passes the end of the array (4 elements left)" },
    { "long null run past the end", [](Bytes& f) { Put(f, "null run", { 0x0E, 9, 0, 0, 0 }, 2); }, "run count", 0, "a run of 9 nulls passes" },
    // Ids.
    { "object id 0", Set("boxId", Le32(0)), "boxId", 0, "the object id is 0" },
    { "object id used twice", Set("item a id", Le32(3)), "item a id", 0, "the object id 3 is already used by the record at byte" },
    { "library id used by an object", Set("item a id", Le32(2)), "item a id", 0, "already used" },
    { "library not written yet", Set("box lib", Le32(9)), "box lib", 0, "the library id 9 does not name an earlier library" },
    { "member class library missing", Set("items lib", Le32(1)), "items lib", 0, "does not name an earlier library" },
    { "metadata not written yet", Set("metadata", Le32(6)), "metadata", 0, "metadata id 6 does not name an earlier class record" },
    { "metadata id names an array", Set("metadata", Le32(3)), "metadata", 0, "metadata id 3 does not name an earlier class record" },
    { "reference to id 0", Set("ref values id", Le32(0)), "ref values id", 0, "a reference to id 0" },
    { "dangling reference", Set("ref values id", Le32(99)), "ref values", 0, "a reference to id 99, which no record has" },
    { "reference to a library", Set("ref values id", Le32(2)), "ref values", 0, "which is a library" },
    { "reference of the wrong kind", Set("ref values id", Le32(4)), "ref values", 0, "an array of class 'Item' where an array of primitive type 8 is expected" },
    { "element of the wrong class", Set("element a", { 0x09, 3, 0, 0, 0 }), "element a", 0, "where an object of class 'Item' is expected" },
    { "cycle", [](Bytes& f) { Put(f, "item a next", { 0x09, 5, 0, 0, 0 }, 1); }, "item a", 0, "part of a reference cycle" },
    { "unreachable object", [](Bytes& f) { Put(f, "end", { 0x01, 7, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0x0A }, 0); }, "end", 0, "object id 7 is not reachable from the root" },
    // Values.
    { "Boolean 2", Set("value on", { 2 }), "value on", 0, "a Boolean of value 2" },
    { "date past 9999", Set("value at", { 0, 0, 0, 0, 0, 0, 0, 0x3F }), "value at", 0, "past the largest date" },
    // Caps.
    { "file above the cap", [](Bytes&) {}, "header", 64, "more than the cap of 64", With([](Limits& l) { l.maxBytes = 64; }) },
    { "too many records", [](Bytes&) {}, "items", 0, "more than 3 records", With([](Limits& l) { l.maxRecords = 3; }) },
    // The end and the root.
    { "byte after the end", [](Bytes& f) { f.b.push_back(0x0B); }, "end", 1, "1 bytes after the end record" },
    { "no end", [](Bytes& f) { f.b.pop_back(); }, "end", 0, "unexpected end of data: a record type" },
    { "root is not a Box", Set("root", Le32(5)), "item a", 0, "the root is an object of class 'Item', expected class 'Box'" },
    { "root names nothing", Set("root", Le32(77)), "root", 0, "the root id 77 names no object" },
};

// Test names may hold only letters, digits and underscores and must differ, so two cases may not
// differ in punctuation alone: "major 2" becomes major_2. The cast is needed because isalnum is
// undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Checks, NrbfMalformed, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

} // namespace
