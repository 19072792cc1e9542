#include "core/save/PlayerDataFormat.h"

#include "engine/nrbf/Decoder.h"
#include "engine/nrbf/Encoder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <string>

namespace PlayerDataFormat {

using namespace engine::nrbf;

namespace {

constexpr const char* ListOfInt = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// The record's fields in declaration order, each with its kind; the schema, the
// writer and the reader all walk this one list.
template <typename Record, typename Visitor>
void VisitFields(Record& p, Visitor& v)
{
    v.Int("zoneNumber", p.zoneNumber);
    v.Int("mealNumb", p.mealNumb);
    v.Date("lastTime", p.lastTime);
    v.Int("ascentionNumb", p.ascentionNumb);
    v.Float("ascensionBonus", p.ascensionBonus);
    v.Int("tutorialNumb", p.tutorialNumb);
    v.Int("farthesLocation", p.farthesLocation);
    v.Int("lastStorrySeen", p.lastStorrySeen);
    v.Float("coins", p.coins);
    v.Int("coinsDecimals", p.coinsDecimals);
    v.Int("jewls", p.jewls);
    v.Int("tapLevel", p.tapLevel);
    v.Ints("petsLevels", p.petsLevels);
    v.Bools("trainedPets", p.trainedPets);
    v.Int("currentSquad", p.currentSquad);
    v.Int("favoritePet", p.favoritePet);
    v.Int("favoriteBestie", p.favoriteBestie);
    v.Ints("bestiesLevels", p.bestiesLevels);
    v.Int("failedMegaMeal", p.failedMegaMeal);
    v.Bool("firstMegaMealReach", p.firstMegaMealReach);
    v.Bool("vibrations", p.vibrations);
    v.Bool("sound", p.sound);
    v.Bool("music", p.music);
    v.Bool("personalizeAds", p.personalizeAds);
    v.Int("personalizeAdCycle", p.personalizeAdCycle);
    v.Date("personalizeAdLastTimeShown", p.personalizeAdLastTimeShown);
    v.Categories("categories", p.categories);
    v.Characters("charactersCustoms", p.charactersCustoms);
    v.Date("lastTimePromotionCreated", p.lastTimePromotionCreated);
    v.Ints("promoBudleItemsSelected", p.promoBudleItemsSelected);
    v.Bool("promotionBought", p.promotionBought);
    v.Int("promoBundlePrice", p.promoBundlePrice);
    v.Int("discountPercent", p.discountPercent);
    v.Dates("boostsCooldownsStarts", p.boostsCooldownsStarts);
    v.Ints("boostCosts", p.boostCosts);
    v.Bools("boostsActivated", p.boostsActivated);
    v.Ints("boostSecondsLeft", p.boostSecondsLeft);
    v.Date("boostOnExit", p.boostOnExit);
    v.Date("lastTimeRateUs", p.lastTimeRateUs);
    v.Int("retention", p.retention);
    v.Bool("rateUsNow", p.rateUsNow);
    v.Bool("rateUsSkipped", p.rateUsSkipped);
    v.Int("ascendAfterMM", p.ascendAfterMM);
    v.Bool("ascendReward", p.ascendReward);
}

struct SchemaBuilder {
    std::vector<MemberSchema> members;
    void Add(const char* name, MemberType type) { members.push_back({ name, std::move(type) }); }
    void Int(const char* n, int&) { Add(n, MemberType::Of(PrimitiveType::Int32)); }
    void Float(const char* n, float&) { Add(n, MemberType::Of(PrimitiveType::Single)); }
    void Bool(const char* n, bool&) { Add(n, MemberType::Of(PrimitiveType::Boolean)); }
    void Date(const char* n, engine::DateTime&) { Add(n, MemberType::Of(PrimitiveType::DateTime)); }
    void Ints(const char* n, std::vector<int>&) { Add(n, MemberType::ArrayOf(PrimitiveType::Int32)); }
    void Bools(const char* n, std::vector<bool>&) { Add(n, MemberType::ArrayOf(PrimitiveType::Boolean)); }
    // Mono declares a DateTime[] member as a system class, not as a primitive array.
    void Dates(const char* n, std::vector<engine::DateTime>&) { Add(n, MemberType::SystemClassNamed("System.DateTime[]")); }
    void Categories(const char* n, std::vector<Category>&) { Add(n, MemberType::ClassNamed("Category[]")); }
    void Characters(const char* n, std::vector<Character>&) { Add(n, MemberType::ClassNamed("Character[]")); }
};

// Our record's bounds: its own file cap; otherwise the reader's.
Limits RecordLimits()
{
    Limits limits;
    limits.maxBytes = MaxFileBytes;
    return limits;
}

const Schema& RecordSchema()
{
    static const Schema schema = [] {
        Schema s;
        PlayerData unused;
        SchemaBuilder builder;
        VisitFields(unused, builder);
        s.rootClass = "PlayerData";
        s.classes.push_back({ "PlayerData", false, std::move(builder.members) });
        s.classes.push_back({ "Category", false, { { "itemsOwned", MemberType::SystemClassNamed(ListOfInt) } } });
        s.classes.push_back({ "Character", false, { { "itemsInUse", MemberType::ArrayOf(PrimitiveType::Int32) } } });
        s.classes.push_back({ ListOfInt, true,
            { { "_items", MemberType::ArrayOf(PrimitiveType::Int32) },
                { "_size", MemberType::Of(PrimitiveType::Int32) },
                { "_version", MemberType::Of(PrimitiveType::Int32) } } });
        return s;
    }();
    return schema;
}

constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;

// The record's class records, encoded once: every save writes them and every load
// of one of our files compares against them.
struct RecordMetadata {
    ClassMetadata playerData, category, character, list;
    std::vector<std::uint8_t> start; // the header, the library and the root's class record
    std::vector<std::uint8_t> categoryName, characterName; // as an array names its element class
};

const RecordMetadata& Metadata()
{
    static const RecordMetadata metadata = [] {
        const Schema& schema = RecordSchema();
        auto name = [](std::string_view className) {
            std::vector<std::uint8_t> bytes;
            Encoder(bytes).String(className);
            return bytes;
        };
        RecordMetadata m {
            ClassMetadata::Of(*schema.Find("PlayerData"), LibraryId, LibraryId),
            ClassMetadata::Of(*schema.Find("Category"), LibraryId, LibraryId),
            ClassMetadata::Of(*schema.Find("Character"), LibraryId, LibraryId),
            ClassMetadata::Of(*schema.Find(ListOfInt), 0, 0),
            {},
            name("Category"),
            name("Character"),
        };
        Encoder start(m.start);
        start.Header(RootId);
        start.Library(LibraryId, LibraryName);
        start.ClassRecord(m.playerData, RootId);
        start.Flush();
        return m;
    }();
    return metadata;
}

class GraphBuilder {
public:
    Graph graph;
    std::vector<Value>* out = nullptr;

    void Int(const char*, int v) { out->push_back(Value::Int32(v)); }
    void Float(const char*, float v) { out->push_back(Value::Single(v)); }
    void Bool(const char*, bool v) { out->push_back(Value::Boolean(v)); }
    void Date(const char*, engine::DateTime v) { out->push_back(Value::DateTime(v.ToBinary())); }
    void Ints(const char*, const std::vector<int>& v) { out->push_back(IntArray(v, v.size())); }
    void Bools(const char*, const std::vector<bool>& v)
    {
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
        std::size_t capacity = 4;
        while (capacity < items.size())
            capacity *= 2;
        ClassObject list { ListOfInt, true, 0, {} };
        list.members = { IntArray(items, capacity), Value::Int32(static_cast<int>(items.size())), Value::Int32(static_cast<int>(items.size())) };
        return Value::Ref(graph.Add(Object { std::move(list) }));
    }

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

// A .NET List<int> filled one Add at a time has a capacity of 4 doubling as needed.
std::size_t ListCapacity(std::size_t size)
{
    std::size_t capacity = 4;
    while (capacity < size)
        capacity *= 2;
    return capacity;
}

// The two passes of a save. The walk below first runs with Counting, which adds up
// the bytes the record takes, so that the buffer is sized once (a reused buffer of
// the same size is not touched); it then runs with Storing, which stores the bytes
// through a plain pointer, little-endian, with no bounds check and no growth. Both
// passes are one walk, so the count cannot drift from what is stored.
class Counting {
public:
    std::size_t size = 0;

    void Byte(std::uint8_t) { ++size; }
    void Int32(std::int32_t) { size += 4; }
    void Float(float) { size += 4; }
    void Date(engine::DateTime) { size += 8; }
    void Bytes(std::span<const std::uint8_t> bytes) { size += bytes.size(); }
    void Booleans(const std::vector<bool>& v) { size += v.size(); }
    void Int32s(std::span<const int>, std::size_t length) { size += 4 * length; }
};

class Storing {
public:
    explicit Storing(std::uint8_t* at)
        : m_at(at)
    {
    }

    void Byte(std::uint8_t b) { *m_at++ = b; }
    void Int32(std::int32_t v) { Little(static_cast<std::uint32_t>(v)); }
    void Float(float v) { Little(std::bit_cast<std::uint32_t>(v)); }
    void Date(engine::DateTime v) { Little(v.ToBinary()); }
    void Bytes(std::span<const std::uint8_t> bytes)
    {
        std::memcpy(m_at, bytes.data(), bytes.size());
        m_at += bytes.size();
    }
    void Booleans(const std::vector<bool>& v)
    {
        for (bool b : v)
            *m_at++ = b ? 1 : 0;
    }
    // The values, then zeros up to `length` (a list's spare capacity).
    void Int32s(std::span<const int> values, std::size_t length)
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(m_at, values.data(), 4 * values.size());
            m_at += 4 * values.size();
        } else {
            for (int v : values)
                Int32(v);
        }
        std::memset(m_at, 0, 4 * (length - values.size()));
        m_at += 4 * (length - values.size());
    }

    std::uint8_t* at() const { return m_at; }

private:
    template <typename T>
    void Little(T v)
    {
        if constexpr (std::endian::native == std::endian::big) {
            if constexpr (sizeof(T) == 4)
                v = __builtin_bswap32(v);
            else
                v = __builtin_bswap64(v);
        }
        std::memcpy(m_at, &v, sizeof v);
        m_at += sizeof v;
    }

    std::uint8_t* m_at;
};

// Writes the record in the order the graph writer would write its graph: the root,
// then the objects level by level as the writer's breadth-first queue meets them.
// Level 1 is the root's arrays in member order; level 2 the Category then Character
// objects; level 3 the categories' lists and the characters' item arrays; level 4
// the lists' item arrays. The root has id 1, the library 2, and every later object
// the next id in that order, so handing out ids as references are written and as
// records are written gives the same numbers.
template <typename Out>
class StreamWriter {
public:
    explicit StreamWriter(Out& out)
        : m_out(out)
    {
    }

    void Run(const PlayerData& p)
    {
        const RecordMetadata& metadata = Metadata();
        m_out.Bytes(metadata.start);
        RootMembers root { *this };
        VisitFields(p, root);

        Arrays arrays { *this };
        VisitFields(p, arrays);

        std::int32_t categoryClass = 0;
        for (const Category& c : p.categories) {
            ClassStart(metadata.category, categoryClass);
            RefOrNull(!c.itemsOwned.empty());
        }
        std::int32_t characterClass = 0;
        for (const Character& c : p.charactersCustoms) {
            ClassStart(metadata.character, characterClass);
            RefOrNull(!c.itemsInUse.empty());
        }

        std::int32_t listClass = 0;
        for (const Category& c : p.categories) {
            if (c.itemsOwned.empty())
                continue;
            ClassStart(metadata.list, listClass);
            RefOrNull(true);
            m_out.Int32(static_cast<std::int32_t>(c.itemsOwned.size())); // _size
            m_out.Int32(static_cast<std::int32_t>(c.itemsOwned.size())); // _version: one step per Add
        }
        for (const Character& c : p.charactersCustoms)
            if (!c.itemsInUse.empty())
                IntArray(c.itemsInUse, c.itemsInUse.size());

        for (const Category& c : p.categories)
            if (!c.itemsOwned.empty())
                IntArray(c.itemsOwned, ListCapacity(c.itemsOwned.size()));

        m_out.Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
        assert(m_nextObject == m_nextReference && "every reference leads to a written record");
    }

private:
    struct RootMembers {
        StreamWriter& w;
        void Int(const char*, int v) { w.m_out.Int32(v); }
        void Float(const char*, float v) { w.m_out.Float(v); }
        void Bool(const char*, bool v) { w.m_out.Byte(v ? 1 : 0); }
        void Date(const char*, engine::DateTime v) { w.m_out.Date(v); }
        template <typename T>
        void Ints(const char*, const T& v) { w.RefOrNull(!v.empty()); }
        template <typename T>
        void Bools(const char*, const T& v) { w.RefOrNull(!v.empty()); }
        template <typename T>
        void Dates(const char*, const T& v) { w.RefOrNull(!v.empty()); }
        template <typename T>
        void Categories(const char*, const T& v) { w.RefOrNull(!v.empty()); }
        template <typename T>
        void Characters(const char*, const T& v) { w.RefOrNull(!v.empty()); }
    };

    struct Arrays {
        StreamWriter& w;
        void Int(const char*, int) { }
        void Float(const char*, float) { }
        void Bool(const char*, bool) { }
        void Date(const char*, engine::DateTime) { }
        void Ints(const char*, const std::vector<int>& v)
        {
            if (!v.empty())
                w.IntArray(v, v.size());
        }
        void Bools(const char*, const std::vector<bool>& v)
        {
            if (v.empty())
                return;
            w.PrimitiveArrayStart(v.size(), PrimitiveType::Boolean);
            w.m_out.Booleans(v);
        }
        void Dates(const char*, const std::vector<engine::DateTime>& v)
        {
            if (v.empty())
                return;
            w.PrimitiveArrayStart(v.size(), PrimitiveType::DateTime);
            for (auto d : v)
                w.m_out.Date(d);
        }
        void Categories(const char*, const std::vector<Category>& v) { w.ClassArray(Metadata().categoryName, v.size()); }
        void Characters(const char*, const std::vector<Character>& v) { w.ClassArray(Metadata().characterName, v.size()); }
    };

    void Reference() 
    {
        m_out.Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
        m_out.Int32(m_nextReference++);
    }

    void RefOrNull(bool present)
    {
        if (present)
            Reference();
        else
            m_out.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    }

    // The first object of a class carries its metadata; later ones point at it.
    void ClassStart(const ClassMetadata& metadata, std::int32_t& first)
    {
        const std::int32_t id = m_nextObject++;
        if (first) {
            m_out.Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
            m_out.Int32(id);
            m_out.Int32(first);
            return;
        }
        first = id;
        m_out.Byte(static_cast<std::uint8_t>(metadata.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
        m_out.Int32(id);
        m_out.Bytes(metadata.bytes);
    }

    void PrimitiveArrayStart(std::size_t length, PrimitiveType type)
    {
        m_out.Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
        m_out.Int32(m_nextObject++);
        m_out.Int32(static_cast<std::int32_t>(length));
        m_out.Byte(static_cast<std::uint8_t>(type));
    }

    // Our arrays of classes never hold a null element: every entry is an object.
    void ClassArray(std::span<const std::uint8_t> elementClass, std::size_t size)
    {
        if (size == 0)
            return;
        m_out.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
        m_out.Int32(m_nextObject++);
        m_out.Byte(0); // single
        m_out.Int32(1); // rank
        m_out.Int32(static_cast<std::int32_t>(size));
        m_out.Byte(static_cast<std::uint8_t>(BinaryType::Class));
        m_out.Bytes(elementClass);
        m_out.Int32(LibraryId);
        for (std::size_t i = 0; i < size; ++i)
            Reference();
    }

    // The array's length is `capacity`; the places past the values hold zeros.
    void IntArray(const std::vector<int>& v, std::size_t capacity)
    {
        PrimitiveArrayStart(capacity, PrimitiveType::Int32);
        m_out.Int32s(v, capacity);
    }

    Out& m_out;
    std::int32_t m_nextObject = LibraryId + 1;
    std::int32_t m_nextReference = LibraryId + 1;
};

// Reads the record straight from the bytes when they are laid out exactly as
// StreamWriter lays them out, which is also how BinaryFormatter writes the record
// (with any library name). It checks as the graph reader does: every length against
// its cap and the bytes left before anything is allocated, every id in the order
// the layout gives them, booleans, dates, a list's _size within its _items, the end
// record and nothing after it. Anything else (another order, a hole, a null where
// we write an object, a value out of range) makes Run return false, and the graph
// reader, which takes every well-formed file, reads it or names the fault.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes)
        : m_in(bytes)
        , m_size(bytes.size())
    {
    }

    bool Run(PlayerData& p)
    {
        if (m_size > m_limits.maxBytes)
            return false;
        const RecordMetadata& metadata = Metadata();
        m_in.Expect(RecordType::Header);
        m_in.ExpectInt32(RootId);
        m_in.Int32(); // the header id: any
        m_in.ExpectInt32(1);
        m_in.ExpectInt32(0);
        m_in.Expect(RecordType::BinaryLibrary);
        m_in.ExpectInt32(LibraryId);
        m_in.String(m_limits.maxStringBytes);
        m_in.ExpectClassRecord(metadata.playerData, RootId);
        RootMembers root { *this };
        VisitFields(p, root);
        Arrays arrays { *this };
        VisitFields(p, arrays);
        if (!m_in.ok())
            return false;

        // Level 2: the categories, then the characters, each naming its one member.
        std::uint64_t listed = 0, worn = 0;
        std::int32_t categoryClass = 0;
        for (std::size_t i = 0; i < p.categories.size(); ++i) {
            ClassStart(metadata.category, categoryClass);
            listed |= static_cast<std::uint64_t>(RefOrNull()) << i;
        }
        std::int32_t characterClass = 0;
        for (std::size_t i = 0; i < p.charactersCustoms.size(); ++i) {
            ClassStart(metadata.character, characterClass);
            worn |= static_cast<std::uint64_t>(RefOrNull()) << i;
        }

        // Level 3: the categories' lists, then the characters' item arrays.
        std::int32_t sizes[MaxEntries] = {};
        std::int32_t listClass = 0;
        for (std::size_t i = 0; i < p.categories.size(); ++i) {
            if (!(listed >> i & 1))
                continue;
            ClassStart(metadata.list, listClass);
            if (!RefOrNull()) // we always write _items
                m_in.Fail();
            sizes[i] = m_in.Int32();
            m_in.Int32(); // _version: any
        }
        for (std::size_t i = 0; i < p.charactersCustoms.size(); ++i) {
            if (worn >> i & 1)
                IntArray(p.charactersCustoms[i].itemsInUse);
            else
                p.charactersCustoms[i].itemsInUse.clear();
        }

        // Level 4: the lists' item arrays, of which the first _size items count.
        for (std::size_t i = 0; i < p.categories.size(); ++i) {
            auto& items = p.categories[i].itemsOwned;
            if (!(listed >> i & 1)) {
                items.clear();
                continue;
            }
            IntArray(items);
            if (sizes[i] < 0 || static_cast<std::size_t>(sizes[i]) > items.size())
                return false;
            items.resize(static_cast<std::size_t>(sizes[i]));
        }

        m_in.Expect(RecordType::MessageEnd);
        return m_in.AtEnd() && m_nextObject == m_nextReference;
    }

private:
    // Categories or characters this reader takes; the graph reader takes more.
    static constexpr std::size_t MaxEntries = 64;

    struct RootMembers {
        StreamReader& r;
        void Int(const char*, int& v) { v = r.m_in.Int32(); }
        void Float(const char*, float& v) { v = std::bit_cast<float>(static_cast<std::uint32_t>(r.m_in.Raw(4))); }
        void Bool(const char*, bool& v) { v = r.Boolean(); }
        void Date(const char*, engine::DateTime& v) { v = r.Date(); }
        template <typename T>
        void Ints(const char*, T&) { r.Member(); }
        template <typename T>
        void Bools(const char*, T&) { r.Member(); }
        template <typename T>
        void Dates(const char*, T&) { r.Member(); }
        template <typename T>
        void Categories(const char*, T&) { r.Member(); }
        template <typename T>
        void Characters(const char*, T&) { r.Member(); }
    };

    struct Arrays {
        StreamReader& r;
        void Int(const char*, int&) { }
        void Float(const char*, float&) { }
        void Bool(const char*, bool&) { }
        void Date(const char*, engine::DateTime&) { }
        void Ints(const char*, std::vector<int>& v)
        {
            if (r.Present())
                r.IntArray(v);
            else
                v.clear();
        }
        void Bools(const char*, std::vector<bool>& v)
        {
            v.clear();
            if (!r.Present())
                return;
            const std::size_t n = r.PrimitiveArrayStart(PrimitiveType::Boolean, 1);
            v.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                v[i] = r.Boolean();
        }
        void Dates(const char*, std::vector<engine::DateTime>& v)
        {
            v.clear();
            if (!r.Present())
                return;
            const std::size_t n = r.PrimitiveArrayStart(PrimitiveType::DateTime, 8);
            v.resize(n);
            for (auto& d : v)
                d = r.Date();
        }
        void Categories(const char*, std::vector<Category>& v) { r.ClassArray(Metadata().categoryName, v); }
        void Characters(const char*, std::vector<Character>& v) { r.ClassArray(Metadata().characterName, v); }
    };

    bool Boolean()
    {
        const std::uint8_t b = m_in.Byte();
        if (b > 1)
            m_in.Fail();
        return b != 0;
    }

    engine::DateTime Date()
    {
        const std::uint64_t bits = m_in.Raw(8);
        if (!IsValidDateTime(bits))
            m_in.Fail();
        return engine::DateTime::FromBinary(bits);
    }

    // A member that holds an object: a reference to the next id, or null.
    bool RefOrNull()
    {
        const std::uint8_t code = m_in.Byte();
        if (code == static_cast<std::uint8_t>(RecordType::ObjectNull))
            return false;
        if (code != static_cast<std::uint8_t>(RecordType::MemberReference))
            m_in.Fail();
        m_in.ExpectInt32(m_nextReference++);
        return true;
    }

    // The root's object members, remembered in member order for the second pass.
    void Member() { m_present |= static_cast<std::uint32_t>(RefOrNull()) << m_members++; }
    bool Present() { return m_present >> m_nextMember++ & 1; }

    void ClassStart(const ClassMetadata& metadata, std::int32_t& first)
    {
        const std::int32_t id = m_nextObject++;
        if (first) {
            m_in.Expect(RecordType::ClassWithId);
            m_in.ExpectInt32(id);
            m_in.ExpectInt32(first);
            return;
        }
        first = id;
        m_in.ExpectClassRecord(metadata, id);
    }

    // Counts a class array's elements against the file's cap, as the graph reader does.
    std::size_t Elements(std::size_t cap, std::size_t elementBytes)
    {
        const std::size_t n = m_in.Count(std::min(cap, m_limits.maxArrayLength), elementBytes);
        m_elements += n;
        if (m_elements > m_limits.maxTotalElements)
            m_in.Fail();
        return m_in.ok() ? n : 0;
    }

    std::size_t PrimitiveArrayStart(PrimitiveType type, std::size_t elementBytes)
    {
        m_in.Expect(RecordType::ArraySinglePrimitive);
        m_in.ExpectInt32(m_nextObject++);
        // As the graph reader: as long as the bytes left hold, within the file's total.
        const std::size_t n = m_in.Count(m_limits.maxPrimitiveElements, elementBytes);
        m_primitiveElements += n;
        if (m_primitiveElements > m_limits.maxPrimitiveElements)
            m_in.Fail();
        m_in.Expect(static_cast<std::uint8_t>(type));
        return m_in.ok() ? n : 0;
    }

    void IntArray(std::vector<int>& v)
    {
        const std::size_t n = PrimitiveArrayStart(PrimitiveType::Int32, 4);
        v.resize(n);
        m_in.Int32s(v);
    }

    template <typename T>
    void ClassArray(const std::vector<std::uint8_t>& elementClass, std::vector<T>& v)
    {
        v.clear();
        if (!Present())
            return;
        m_in.Expect(RecordType::BinaryArray);
        m_in.ExpectInt32(m_nextObject++);
        m_in.Expect(0); // single
        m_in.ExpectInt32(1); // rank
        const std::size_t n = Elements(MaxEntries, 5);
        m_in.Expect(static_cast<std::uint8_t>(BinaryType::Class));
        m_in.Expect(elementClass);
        m_in.ExpectInt32(LibraryId);
        for (std::size_t i = 0; i < n; ++i) {
            m_in.Expect(RecordType::MemberReference);
            m_in.ExpectInt32(m_nextReference++);
        }
        if (m_in.ok())
            v.resize(n);
    }

    Decoder m_in;
    std::size_t m_size;
    Limits m_limits = RecordLimits();
    std::int32_t m_nextObject = LibraryId + 1;
    std::int32_t m_nextReference = LibraryId + 1;
    std::size_t m_elements = 0;
    std::size_t m_primitiveElements = 0;
    std::uint32_t m_present = 0;
    int m_members = 0;
    int m_nextMember = 0;
};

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

void SerializeInto(const PlayerData& record, std::vector<std::uint8_t>& out)
{
    Counting count;
    StreamWriter<Counting>(count).Run(record);
    // A buffer that held a record of this shape already has its size: nothing to clear or fill.
    if (out.size() != count.size)
        out.resize(count.size);
    Storing store(out.data());
    StreamWriter<Storing>(store).Run(record);
    assert(store.at() == out.data() + out.size());
}

std::vector<std::uint8_t> Serialize(const PlayerData& record)
{
    std::vector<std::uint8_t> out;
    SerializeInto(record, out);
    return out;
}

std::vector<std::uint8_t> SerializeThroughGraph(const PlayerData& record)
{
    GraphBuilder builder;
    builder.graph.libraries.push_back(LibraryName);
    ClassObject root { "PlayerData", false, 0, {} };
    builder.out = &root.members;
    VisitFields(record, builder);
    builder.graph.root = builder.graph.Add(Object { std::move(root) });
    return Writer(RecordSchema()).Write(builder.graph);
}

ReadResult Deserialize(std::span<const std::uint8_t> bytes)
{
    ReadResult result;
    if (StreamReader(bytes).Run(result.record)) {
        result.ok = true;
        return result;
    }
    return DeserializeThroughGraph(bytes);
}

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
