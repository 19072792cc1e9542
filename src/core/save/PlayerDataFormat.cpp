/*
 * Builds the two descriptions of the record that the codecs share: the schema, and the class
 * records encoded ahead of time. Each is made on first use inside a function-local static and then
 * handed out by reference for the rest of the run. VisitFields drives SchemaBuilder, so the root's
 * members stand in the order the codecs visit them, and Metadata encodes its class records from
 * that same schema.
 */
#include "core/save/PlayerDataFormat.h"

#include "core/save/PlayerDataFields.h"

namespace PlayerDataFormat::detail {

namespace {

// A visitor that keeps each field's name and kind and ignores its value. VisitFields finds these
// methods by name, so a new kind of field needs a method here and in the other visitors.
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

} // namespace

Limits RecordLimits()
{
    // The other bounds keep the defaults of Limits.
    Limits limits;
    limits.maxBytes = MaxFileBytes;
    return limits;
}

const Schema& RecordSchema()
{
    static const Schema schema = [] {
        Schema s;
        // Gives VisitFields something to bind to; its values are not read.
        PlayerData unused;
        SchemaBuilder builder;
        VisitFields(unused, builder);
        s.rootClass = "PlayerData";
        s.classes.push_back({ "PlayerData", false, std::move(builder.members) });
        // The member's type name and the list's class entry below both use ListOfInt, which ties
        // the two together.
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

const RecordMetadata& Metadata()
{
    static const RecordMetadata metadata = [] {
        const Schema& schema = RecordSchema();
        // Encoded once here because the stream codec writes or compares these bytes for each class
        // array.
        auto name = [](std::string_view className) {
            std::vector<std::uint8_t> bytes;
            Encoder(bytes).String(className);
            return bytes;
        };
        // The values follow the field order of RecordMetadata; the empty braces are `start`,
        // filled below because it needs m.playerData. Find's result is dereferenced unchecked, so
        // these names must match the schema's.
        RecordMetadata m {
            ClassMetadata::Of(*schema.Find("PlayerData"), LibraryId, LibraryId),
            ClassMetadata::Of(*schema.Find("Category"), LibraryId, LibraryId),
            ClassMetadata::Of(*schema.Find("Character"), LibraryId, LibraryId),
            ClassMetadata::Of(*schema.Find(ListOfInt), 0, 0),
            {},
            name("Category"),
            name("Character"),
        };
        // The stream reader expects this same order: header, library, root class record, with the
        // root's values straight after.
        Encoder start(m.start);
        start.Header(RootId);
        start.Library(LibraryId, LibraryName);
        start.ClassRecord(m.playerData, RootId);
        // Done before the return, while the encoder still refers to m.start.
        start.Flush();
        return m;
    }();
    return metadata;
}

} // namespace PlayerDataFormat::detail
