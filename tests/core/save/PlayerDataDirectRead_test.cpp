// Our own files are read straight into the record, every other file through the
// graph reader. The two must agree on every file: the same record from a good one,
// the same refusal, word for word, of a damaged one.
#include "core/save/PlayerDataFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Lists past their first capacity, an empty list and an empty worn set (written as
// nulls), missing arrays, dates of each kind.
PlayerData Shaped()
{
    PlayerData p;
    p.zoneNumber = 12;
    p.mealNumb = 577;
    p.lastTime = { 638700000000000000 + 42, engine::DateTime::Kind::Local };
    p.coins = 3.25f;
    p.coinsDecimals = 9;
    p.tapLevel = 901;
    for (int i = 0; i < 25; ++i)
        p.petsLevels.push_back(1000 - 37 * i);
    p.trainedPets.assign(25, true);
    p.trainedPets[13] = false;
    p.bestiesLevels = { 7, 1 };
    p.categories = { { {} }, { { 0, 14, 1, 2, 3, 4, 5, 6, 7, 8 } }, { { 0, 13 } }, { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } } };
    p.charactersCustoms = { { { 5, 14, 13, 0 } }, { {} }, { { 0, 0, 9, 0 } } };
    p.boostsCooldownsStarts = { { 638600000000000000, engine::DateTime::Kind::Utc }, {}, { 5, engine::DateTime::Kind::Unspecified } };
    p.boostCosts = { 25, 25, 25 };
    p.boostsActivated = { true, true, false };
    p.boostSecondsLeft = { 10, 20, 30 };
    p.boostOnExit = { engine::DateTime::MaxTicks, engine::DateTime::Kind::Local };
    return p; // promoBudleItemsSelected and the dates left unset
}

void ExpectSameOutcome(const Bytes& bytes, const std::string& what)
{
    const auto direct = PlayerDataFormat::Deserialize(bytes);
    const auto graph = PlayerDataFormat::DeserializeThroughGraph(bytes);
    ASSERT_EQ(direct.has_value(), graph.has_value()) << what << (graph.has_value() ? "" : ": " + graph.error().ToString());
    if (graph.has_value()) {
        EXPECT_TRUE(direct.value() == graph.value()) << what;
    } else {
        EXPECT_EQ(direct.error().ToString(), graph.error().ToString()) << what;
        EXPECT_EQ(direct.error().cause, graph.error().cause) << what;
    }
}

TEST(PlayerDataDirectRead, GivesTheGraphReadersRecord)
{
    for (const PlayerData& record : { Shaped(), PlayerData {} }) {
        const Bytes bytes = PlayerDataFormat::Serialize(record);
        const auto read = PlayerDataFormat::Deserialize(bytes);
        ASSERT_TRUE(read.has_value()) << read.error().ToString();
        EXPECT_TRUE(read.value() == record);
        ExpectSameOutcome(bytes, "as written");
    }
}

TEST(PlayerDataDirectRead, AgreesWithTheGraphReaderOnEveryDamage)
{
    const Bytes good = PlayerDataFormat::Serialize(Shaped());
    for (std::size_t length = 0; length < good.size(); ++length)
        ExpectSameOutcome(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), "cut at " + std::to_string(length));
    Bytes longer = good;
    longer.push_back(0);
    ExpectSameOutcome(longer, "a byte after the end");
    // Refused by the direct reader before it reads a byte, in the graph reader's words.
    Bytes huge = good;
    huge.resize(PlayerDataFormat::MaxFileBytes + 1);
    ExpectSameOutcome(huge, "past the cap");
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t change : { std::uint8_t { 1 }, std::uint8_t { 0x80 }, std::uint8_t { 0xFF } }) {
            Bytes damaged = good;
            damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ change);
            ExpectSameOutcome(damaged, "byte " + std::to_string(at) + " ^ " + std::to_string(change));
            if (HasFatalFailure())
                return;
        }
    }
}

// Where the direct reader stops, and why: the byte the layout is no longer ours at.
TEST(PlayerDataDirectRead, SaysWhereAndWhyItDeclines)
{
    const Bytes good = PlayerDataFormat::Serialize(Shaped());
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t offset;
        const char* why; // a part of the message
    };
    Bytes header = good;
    header[0] = 0x7F;
    Bytes after = good;
    after.push_back(0);
    Bytes huge = good;
    huge.resize(PlayerDataFormat::MaxFileBytes + 1);
    const Case cases[] = {
        { "not a header record", header, 0, "not laid out as this game writes the record" },
        { "a byte after the end", after, good.size(), "bytes after the end record" },
        { "past the cap", huge, PlayerDataFormat::MaxFileBytes, "more than the cap" },
    };
    for (const Case& c : cases) {
        const auto read = PlayerDataFormat::ReadDirect(c.bytes);
        ASSERT_FALSE(read.has_value()) << c.what;
        EXPECT_EQ(read.error().offset, c.offset) << c.what << ": " << read.error().ToString();
        EXPECT_NE(read.error().message.find(c.why), std::string::npos) << c.what << ": " << read.error().ToString();
    }
    // Our own file it reads, as the graph reader does.
    const auto read = PlayerDataFormat::ReadDirect(good);
    ASSERT_TRUE(read.has_value()) << read.error().ToString();
    EXPECT_TRUE(read.value() == Shaped());
}

} // namespace
