#include "core/save/PlayerDataFormat.h"

#include "core/save/PlayerDataFields.h"
#include "engine/nrbf/Decoder.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace PlayerDataFormat {

using namespace detail;

namespace {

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
        m_out.Byte(0);  // single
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
// we write an object, a value out of range) makes Run decline, saying at which byte
// the layout stopped being ours, and the graph reader, which takes every
// well-formed file, reads it or names the fault.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes)
        : m_in(bytes)
        , m_size(bytes.size())
    {
    }

    engine::Expected<void> Run(PlayerData& p)
    {
        // The graph reader's first check too, in its words: a file this large is
        // refused before any reading, whatever its layout.
        if (m_size > m_limits.maxBytes)
            return engine::Error { "the file has " + std::to_string(m_size) + " bytes, more than the cap of " + std::to_string(m_limits.maxBytes),
                m_limits.maxBytes, engine::Error::Cause::Bound };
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
            return Declined();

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
                return Declined("a list's _size is not within its _items");
            items.resize(static_cast<std::size_t>(sizes[i]));
        }

        m_in.Expect(RecordType::MessageEnd);
        if (!m_in.ok())
            return Declined();
        if (!m_in.AtEnd())
            return Declined("bytes after the end record");
        if (m_nextObject != m_nextReference)
            return Declined("a reference to an object the file does not hold");
        return {};
    }

private:
    // Where and why this reader stops: the layout is not the one it reads there.
    engine::Error Declined(std::string why = "not laid out as this game writes the record") const
    {
        return engine::Error { std::move(why), m_in.ok() ? m_in.Position() : m_in.FailedAt() };
    }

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
        m_in.Expect(0);      // single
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

engine::Expected<PlayerData> ReadDirect(std::span<const std::uint8_t> bytes)
{
    PlayerData record;
    if (engine::Expected<void> read = StreamReader(bytes).Run(record); !read)
        return read.error();
    return record;
}

engine::Expected<PlayerData> Deserialize(std::span<const std::uint8_t> bytes)
{
    engine::Expected<PlayerData> direct = ReadDirect(bytes);
    if (direct)
        return direct;
    // Past a bound the direct reader shares with the graph reader: its refusal is the
    // graph reader's, and there is nothing more to read.
    if (direct.error().cause == engine::Error::Cause::Bound)
        return direct.error();
    // Another layout, or damage: the graph reader reads the one and names the other,
    // in the same words whichever layout the file was meant to have.
    return DeserializeThroughGraph(bytes);
}

} // namespace PlayerDataFormat
