/*
 * Checks that a player record survives being written and read back, and that a changed or broken
 * file is either read correctly or refused with a message naming the byte. Most tests serialize
 * Played() and then edit the resulting bytes: Find locates a text in them, and the edit is placed
 * relative to that text or to the file's end. Each row of Damages pairs one such edit with a part
 * of the expected refusal and runs as a test of its own. The edits therefore depend on the
 * contents of Played() and on the order of the fields in the file.
 */
#include "core/save/PlayerDataFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

engine::DateTime Local(std::int64_t ticks) { return { ticks, engine::DateTime::Kind::Local }; }

// A completed record after some play, every field away from what a new record holds.
PlayerData Played()
{
    PlayerData p;
    p.zoneNumber = 3;
    p.mealNumb = 140;
    p.lastTime = Local(638500000000000000 + 1239876);
    p.ascentionNumb = 2;
    p.ascensionBonus = 1.4f;
    p.tutorialNumb = 5;
    p.farthesLocation = 4;
    p.lastStorrySeen = 3;
    p.coins = 999.5f;
    p.coinsDecimals = 12;
    p.jewls = 77;
    p.tapLevel = 31;
    p.petsLevels.assign(25, 0);
    p.petsLevels[0] = 40;
    // A negative level, so that the sign has to survive the round trip too.
    p.petsLevels[24] = -1;
    p.trainedPets.assign(25, false);
    p.trainedPets[1] = true;
    p.currentSquad = 0;
    p.favoritePet = 7;
    p.favoriteBestie = 1;
    p.bestiesLevels = { 3, 2 };
    p.failedMegaMeal = 1;
    p.firstMegaMealReach = true;
    p.vibrations = false;
    p.sound = false;
    p.music = false;
    p.personalizeAds = true;
    p.personalizeAdCycle = 2;
    p.personalizeAdLastTimeShown = Local(638400000000000000 + 5);
    // ListSize finds category 0 by its two items, so adding or removing one here breaks the list
    // damages below.
    p.categories = { { { 0, 5 } }, { { 0, 14, 1, 2, 3 } }, { { 0, 13, 9 } }, { { 0 } } };
    p.charactersCustoms = { { { 5, 14, 13, 0 } }, { { 0, 1, 0, 0 } }, { { 0, 0, 9, 0 } }, { { 1, 1, 1, 1 } }, { { 2, 3, 4, 5 } } };
    p.lastTimePromotionCreated = Local(638490000000000000);
    p.promoBudleItemsSelected = { 4, 8, 15 };
    p.promotionBought = true;
    p.promoBundlePrice = 300;
    p.discountPercent = 50;
    // One local, one default and one UTC date: the kind has to be kept for each element, not just
    // the ticks.
    p.boostsCooldownsStarts = { Local(638499990000000000), engine::DateTime {}, { 638499000000000000, engine::DateTime::Kind::Utc } };
    p.boostCosts = { 25, 30, 45 };
    p.boostsActivated = { false, true, false };
    p.boostSecondsLeft = { 0, 240, 0 };
    p.boostOnExit = Local(638500000000000000 + 999);
    p.lastTimeRateUs = Local(engine::DateTime::MaxTicks);
    p.retention = 6;
    p.rateUsNow = true;
    p.rateUsSkipped = true;
    p.ascendAfterMM = 10;
    p.ascendReward = true;
    return p;
}

// Gives the offset of the first match at or after from. A miss is recorded as a test failure but
// does not stop the caller, which then gets bytes.size() back, so the text looked for has to be
// present.
std::size_t Find(const Bytes& bytes, const std::string& text, std::size_t from = 0)
{
    auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), text.begin(), text.end());
    EXPECT_NE(it, bytes.end()) << text;
    return static_cast<std::size_t>(it - bytes.begin());
}

TEST(PlayerDataFormat, RoundTripKeepsEveryField)
{
    PlayerData played = Played();
    // Without this, a reader that returned an untouched record could pass if Played() ever became
    // equal to the defaults.
    ASSERT_NE(played, PlayerData {});
    auto bytes = PlayerDataFormat::Serialize(played);
    auto read = PlayerDataFormat::Deserialize(bytes);
    ASSERT_TRUE(read.has_value()) << read.error().ToString();
    EXPECT_EQ(read.value(), played);
    EXPECT_EQ(PlayerDataFormat::Serialize(read.value()), bytes);
}

// A record that was never completed, like files from before a field existed: its
// arrays and lists are null in the file and come back empty, for the defaults to fill.
TEST(PlayerDataFormat, NullArraysComeBackEmpty)
{
    PlayerData fresh;
    fresh.zoneNumber = 5;
    fresh.categories = { { {} }, { { 1 } } }; // a category whose list is null
    fresh.charactersCustoms = { {} };
    auto bytes = PlayerDataFormat::Serialize(fresh);
    auto read = PlayerDataFormat::Deserialize(bytes);
    ASSERT_TRUE(read.has_value()) << read.error().ToString();
    EXPECT_EQ(read.value(), fresh);
    EXPECT_TRUE(read.value().petsLevels.empty());
    EXPECT_TRUE(read.value().boostsCooldownsStarts.empty());
    EXPECT_TRUE(read.value().categories[0].itemsOwned.empty());
}

TEST(PlayerDataFormat, WritesOurLibraryName)
{
    auto bytes = PlayerDataFormat::Serialize(PlayerData {});
    // The offset is not needed; the expectation inside Find is the check.
    Find(bytes, PlayerDataFormat::LibraryName);
}

// Builds of the game under another assembly name write another library name.
TEST(PlayerDataFormat, ReadsTheRecordWhateverTheLibraryName)
{
    auto bytes = PlayerDataFormat::Serialize(Played());
    std::string ours = PlayerDataFormat::LibraryName;
    for (std::string foreign : { std::string("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"), std::string("G") }) {
        Bytes changed = bytes;
        auto at = Find(changed, ours);
        // The name is preceded by its length in a single byte. This stops the test if that no
        // longer holds, since the next line overwrites only that byte. The replacements are 70 and
        // 1 characters long, so their lengths fit in one byte as well.
        ASSERT_EQ(changed[at - 1], ours.size());
        changed[at - 1] = static_cast<std::uint8_t>(foreign.size());
        // The new name differs in length, so everything after it moves; the reader has to follow
        // the length it reads rather than a fixed position.
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(at), changed.begin() + static_cast<std::ptrdiff_t>(at + ours.size()));
        changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at), foreign.begin(), foreign.end());
        auto read = PlayerDataFormat::Deserialize(changed);
        ASSERT_TRUE(read.has_value()) << foreign << ": " << read.error().ToString();
        EXPECT_EQ(read.value(), Played());
    }
}

TEST(PlayerDataFormat, RefusesEveryTruncation)
{
    auto bytes = PlayerDataFormat::Serialize(Played());
    // Covers each length from 0 to one byte short of the whole file, so even losing just the last
    // byte must be refused.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        auto read = PlayerDataFormat::Deserialize(std::span(bytes.data(), length));
        ASSERT_FALSE(read.has_value()) << length;
        EXPECT_TRUE(read.error().offset.has_value()) << length << ": the refusal names the byte";
    }
}

struct Damage {
    const char* what;
    // Changes a freshly serialized Played() in place, and may also lengthen or empty it.
    std::function<void(Bytes&)> edit;
    // Only a part of the message; the byte offset in front of it can be left out.
    std::string error;
};

// Overwrites from the start of the match without moving anything, so length prefixes stay valid
// when both texts are equally long. A shorter replacement leaves the rest of the match as it was:
// the class name row matches a trailing 01 byte only to pick the right place, and does not rewrite
// it.
void Replace(Bytes& b, const std::string& from, const std::string& to)
{
    auto at = Find(b, from);
    std::copy(to.begin(), to.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// The List of category 0 holds 0 and 5: its _size and _version are 2 and 2.
std::size_t ListSize(const Bytes& b)
{
    // Two little-endian 32-bit integers, listed byte by byte because a plain string literal would
    // end at the first zero.
    std::string sizeAndVersion { 2, 0, 0, 0, 2, 0, 0, 0 };
    // Starting at the first "_version" skips any equal run of bytes earlier in the file. The
    // result is the lowest byte of _size, so writing 9 there turns 2 into 9, while the list still
    // has 4 _items.
    return Find(b, sizeAndVersion, Find(b, "_version"));
}

const Damage Damages[] = {
    { "unknown class", [](Bytes& b) { Replace(b, "\x08"
                                                 "Category"
                                                 "\x01",
                                          "\x08"
                                          "Categorz"); }, "unknown class 'Categorz'" },
    { "member renamed", [](Bytes& b) { Replace(b, "jewls", "jewlz"); }, "member 'jewlz' where 'jewls' is expected" },
    { "member of another type",
        [](Bytes& b) {
            // The primitive type of ascensionBonus (the fifth member, Single = 11) becomes Int32.
            auto types = Find(b, "ascendReward") + 12 + 44;
            // The offset skips the 12 letters of the last member name, then one type byte for each
            // of the 44 members. The primitive types follow, and the first five members are all
            // primitive, so the fifth is at +4. A new field changes the 44, and this check then
            // catches the wrong position.
            ASSERT_EQ(b[types + 4], 11);
            b[types + 4] = 8;
        },
        "member 'ascensionBonus' is declared as primitive type 8, expected 11" },
    { "list of another element type", [](Bytes& b) { Replace(b, "System.Int32,", "System.Int64,"); }, "is declared as" },
    { "list longer than its items", [](Bytes& b) { b[ListSize(b)] = 9; }, "a List<int> of _size 9 holds only 4 _items" },
    { "negative list size", [](Bytes& b) { std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(ListSize(b)), 4, 0xFF); }, "_size -1" },
    { "dangling reference",
        [](Bytes& b) {
            // The last record is the items of category 3's list: 4 ints, then the end.
            auto last = b.size() - 1 - 26;
            // 26 bytes are the record type, a 4-byte id, a 4-byte length, the element type and 4
            // ints of 4 bytes; the 1 is the end record.
            ASSERT_EQ(b[last], 0x0F);
            // Changes the low byte of the array's own id, so the list that refers to the old id
            // finds no record.
            b[last + 1] = 0x7F;
        },
        "which no record has" },
    { "bytes after the end", [](Bytes& b) { b.push_back(0); }, "1 bytes after the end record" },
    { "zero-filled file", [](Bytes& b) { std::fill(b.begin(), b.end(), 0); }, "byte 1: the root id is 0" },
    { "empty file", [](Bytes& b) { b.clear(); }, "byte 0: unexpected end of data" },
};

class PlayerDataFormatDamage : public testing::TestWithParam<Damage> { };

TEST_P(PlayerDataFormatDamage, IsRefusedWithWhereAndWhat)
{
    Bytes bytes = PlayerDataFormat::Serialize(Played());
    GetParam().edit(bytes);
    auto read = PlayerDataFormat::Deserialize(bytes);
    ASSERT_FALSE(read.has_value());
    // rfind with position 0 matches only at the very start, so the message has to begin with the
    // offset.
    EXPECT_EQ(read.error().ToString().rfind("byte ", 0), 0u) << read.error().ToString();
    EXPECT_NE(read.error().ToString().find(GetParam().error), std::string::npos) << read.error().ToString();
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerDataFormatDamage, testing::ValuesIn(Damages), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names: "zero-filled file"
    // becomes "zero_filled_file". Two rows must not end up with the same name.
    for (char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

} // namespace
