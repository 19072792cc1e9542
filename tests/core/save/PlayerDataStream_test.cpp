// The streaming encoder against the graph writer: both must give the same bytes,
// record for record, whatever shape the player record has. The graph writer is the
// one the Mono peer test holds to BinaryFormatter's bytes for a few records; this
// table reaches the shapes those records do not (lists past their capacity, empty
// lists inside categories, missing arrays that shift every later id, ...).
#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

engine::DateTime Local(std::int64_t ticks) { return { ticks, engine::DateTime::Kind::Local }; }

PlayerData Completed()
{
    SaveManager owner("/nonexistent");
    owner.SetDefaultValues();
    return owner.State();
}

// Every scalar away from its default, and arrays of uneven lengths.
PlayerData Unusual()
{
    PlayerData p = Completed();
    p.zoneNumber = std::numeric_limits<int>::max();
    p.mealNumb = std::numeric_limits<int>::min();
    p.lastTime = { engine::DateTime::MaxTicks, engine::DateTime::Kind::Utc };
    p.ascentionNumb = -7;
    p.ascensionBonus = -0.0f;
    p.tutorialNumb = 0;
    p.farthesLocation = 20;
    p.lastStorrySeen = 22;
    p.coins = std::numeric_limits<float>::quiet_NaN();
    p.coinsDecimals = 100;
    p.jewls = 123456;
    p.tapLevel = 9999;
    p.petsLevels = { -1, 0, 1 };
    p.trainedPets = { true, false, true, true, false };
    p.currentSquad = 4;
    p.favoritePet = 24;
    p.favoriteBestie = 1;
    p.bestiesLevels = { 7 };
    p.failedMegaMeal = 3;
    p.firstMegaMealReach = true;
    p.vibrations = false;
    p.sound = false;
    p.music = false;
    p.personalizeAds = true;
    p.personalizeAdCycle = 5;
    p.personalizeAdLastTimeShown = { 1, engine::DateTime::Kind::Unspecified };
    p.lastTimePromotionCreated = Local(638490000000000000);
    p.promoBudleItemsSelected = { 4, 8, 15, 16, 23, 42 };
    p.promotionBought = true;
    p.promoBundlePrice = 300;
    p.discountPercent = 50;
    p.boostsCooldownsStarts = { Local(638499990000000000), engine::DateTime {} };
    p.boostCosts = { 25, 30, 45, 60 };
    p.boostsActivated = { true };
    p.boostSecondsLeft = { 0, 240 };
    p.boostOnExit = Local(638500000000000000 + 999);
    p.lastTimeRateUs = Local(0);
    p.retention = 6;
    p.rateUsNow = true;
    p.rateUsSkipped = true;
    p.ascendAfterMM = -1;
    p.ascendReward = true;
    return p;
}

std::vector<int> Count(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i * 7 - 3);
    return v;
}

struct Shape {
    const char* name;
    std::function<PlayerData()> make;
};
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

const Shape Shapes[] = {
    { "Defaults", [] { return PlayerData {}; } },
    { "Completed", Completed },
    { "Unusual", Unusual },
    { "OnlyOneArray", [] {
         PlayerData p;
         p.boostCosts = { 1, 2, 3 };
         return p;
     } },
    { "CategoriesWithoutCharacters", [] {
         PlayerData p;
         p.categories = { { Count(1) }, { {} }, { Count(4) }, { Count(5) }, { {} } };
         return p;
     } },
    { "CharactersWithoutCategories", [] {
         PlayerData p;
         p.charactersCustoms = { { {} }, { Count(4) }, { {} }, { Count(2) } };
         return p;
     } },
    { "EveryCategoryEmpty", [] {
         PlayerData p = Completed();
         p.categories.assign(3, Category {});
         p.charactersCustoms.assign(2, Character {});
         return p;
     } },
    { "LongListsAndArrays", [] {
         PlayerData p = Completed();
         p.categories = { { Count(8) }, { Count(9) }, { Count(300) }, { Count(4) }, { Count(3) }, { Count(1024) }, { Count(17) } };
         p.charactersCustoms.assign(40, Character { Count(4) });
         p.petsLevels = Count(1000);
         p.trainedPets.assign(1000, true);
         p.boostsCooldownsStarts.assign(300, Local(638500000000000000));
         return p;
     } },
    { "OneOfEach", [] {
         PlayerData p = Completed();
         p.categories = { { Count(1) } };
         p.charactersCustoms = { { Count(1) } };
         p.petsLevels = { 5 };
         p.trainedPets = { true };
         p.bestiesLevels = { 1 };
         return p;
     } },
};

class PlayerDataStream : public testing::TestWithParam<Shape> { };

TEST_P(PlayerDataStream, WritesWhatTheGraphWriterWrites)
{
    const PlayerData record = GetParam().make();
    const Bytes reference = PlayerDataFormat::SerializeThroughGraph(record);
    Bytes streamed;
    PlayerDataFormat::SerializeInto(record, streamed);
    ASSERT_EQ(streamed.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i)
        ASSERT_EQ(streamed[i], reference[i]) << "first difference at byte " << i;
    EXPECT_EQ(PlayerDataFormat::Serialize(record), reference);

    auto read = PlayerDataFormat::Deserialize(streamed);
    ASSERT_TRUE(read.has_value()) << read.error().ToString();
    // NaN never equals itself; its bits are checked by the byte comparison above.
    if (!std::isnan(record.coins)) {
        EXPECT_EQ(read.value(), record);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayerDataStream, testing::ValuesIn(Shapes),
    [](const auto& info) { return std::string(info.param.name); });

// The game keeps one buffer for all its saves: what an earlier, larger or smaller
// record left in it must never show in the next one.
TEST(PlayerDataStreamBuffer, ReusedBufferHoldsOnlyTheNewRecord)
{
    Bytes buffer;
    PlayerData small;
    PlayerData large = Completed();
    large.categories.assign(9, Category { Count(40) });
    for (const PlayerData* record : { &large, &small, &large, &large }) {
        PlayerDataFormat::SerializeInto(*record, buffer);
        EXPECT_EQ(buffer, PlayerDataFormat::SerializeThroughGraph(*record));
    }
}

} // namespace
