/*
 * Checks what SaveManager does with a save that reads correctly but holds values outside the
 * accepted ranges. The fixture writes a sound record with a change applied, and two tables supply
 * the changes: one of values that must be repaired, one of values near the limits that must be
 * left alone. A repair is followed through memory, the rewritten save, the log, the copy set aside
 * and a second start. Each table round begins with an emptied folder and log, because the checks
 * count files and warnings. The last test brings the bad value in through the backup instead.
 */
#include "SaveTestFolder.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveManager.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

class LoadedValues : public SaveTestFolder {
protected:
    // The double slash is how SaveManager joins folder and name. The system reads it as a single
    // slash, so this is the same file that the folder listings show.
    std::string SavePath() const { return folder + "//player.SaveGameFile"; }

    // An emptied folder holding the record played on, changed by `change`, as its
    // save; the log's lines start over. Returns the file's bytes.
    std::vector<std::uint8_t> SaveOnly(const std::function<void(PlayerData&)>& change, PlayerData& record)
    {
        // Copies set aside in an earlier round would otherwise be counted in this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Debug::ClearCapture();
        // Assigned afresh before `change` runs, so a table row never inherits what the row before
        // it spoiled.
        record = Played();
        change(record);
        // Serialize writes the values as they are, so a spoiled record can be put on disk at all;
        // the ranges are looked at when the game loads. Writing the bytes directly also means that
        // no backup arises here.
        auto bytes = PlayerDataFormat::Serialize(record);
        WriteRaw(SavePath(), bytes);
        return bytes;
    }

    // A player at meal 123 of location 3, everything else as a completed record.
    PlayerData Played()
    {
        // This manager only completes a record in memory and is asked for neither a load nor a
        // save. It is gone when the function returns, before the test makes its own.
        SaveManager maker(folder + "/unused");
        maker.SetDefaultValues();
        PlayerData p = maker.State();
        // Meal and location have to agree. A location spans fifty meals, so location 3 covers
        // meals 101 to 150 and 123 lies inside it. That is how a lost location is found again from
        // the meal, and why a meal of 70000 falls back to 101, the first of location 3.
        p.mealNumb = 123;
        p.zoneNumber = 3;
        p.farthesLocation = 4;
        // Two Wishes go with a bonus of 1 + 2 * 0.2 = 1.4. The rows that spoil the bonus expect
        // 1.4 back, so these two lines can only be changed together.
        p.ascentionNumb = 2;
        p.ascensionBonus = 1.4f;
        p.ascendAfterMM = 10;
        p.coins = 512.5f;
        p.coinsDecimals = 2;
        p.jewls = 40;
        p.tapLevel = 30;
        // A level other than 0 in slot 4 lets the row that cuts the list to seven entries show
        // that the remaining levels survive while the list grows back to 25.
        p.petsLevels[4] = 3;
        p.bestiesLevels = { 2, 1 };
        return p;
    }
};

// One row of the repair table. It passes when `spoil` leads to a log line containing `warning` and
// to a record that satisfies `repaired`, in memory and on disk alike.
struct BadValue {
    const char* name;
    std::function<void(PlayerData&)> spoil;
    // Looked up as part of a log line, so it has to follow the printed form exactly: "infinity",
    // "NaN", "2.5e+07", and for Koins the exponent beside the mantissa.
    std::string warning; // the field and the value as the warning names them
    // The expected repair depends on the field. A squad index moves to the nearest end: 7 becomes
    // 4, -1 becomes 0. A bite level may reach twice its top, but past that it drops to the top
    // itself: 20001 becomes 10000. Koins keep their amount where possible, with the exponent
    // counting thousands: 2.5e7 at exponent 1 becomes 25 at exponent 3, as both are 2.5e10. 512.5
    // at exponent -3 is about 5e-7, hence the test for less than 1e-5 at exponent 0.
    std::function<bool(const PlayerData&)> repaired;
};

const float Infinity = std::numeric_limits<float>::infinity();
// NaN is unequal even to itself, so a record holding it cannot be checked by comparing whole
// records. The repair test compares file bytes and single fields instead.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// The fixed clock of these tests moved on by `days` (SaveTestFolder's date).
engine::DateTime DaysFromNow(std::int64_t days)
{
    // BadValues calls this while globals are being initialised, before a test's SetUp has run.
    // Counting from a literal keeps the result independent of what the clock holds at that moment.
    return { 638'452'156'280'090'000 + days * engine::DateTime::TicksPerDay, engine::DateTime::Kind::Local };
}

// Values found in the wild or one flipped bit away from a sound one.
const BadValue BadValues[] = {
    { "pet level with a flipped byte", [](PlayerData& p) { p.petsLevels[4] = 3 | (1 << 24); }, "petsLevels[4] was 16777219",
        [](const PlayerData& p) { return p.petsLevels[4] == 10'000; } },
    { "negative bite level", [](PlayerData& p) { p.tapLevel = -5; }, "tapLevel was -5", [](const PlayerData& p) { return p.tapLevel == 0; } },
    { "meal far beyond the last", [](PlayerData& p) { p.mealNumb = 70'000; }, "mealNumb was 70000",
        [](const PlayerData& p) { return p.mealNumb == 101 && p.zoneNumber == 3; } },
    { "meal and location both out of range", [](PlayerData& p) { p.mealNumb = 5000; p.zoneNumber = 0; }, "mealNumb was 5000",
        [](const PlayerData& p) { return p.mealNumb == 1000 && p.zoneNumber == 20 && p.farthesLocation == 20; } },
    { "location 0", [](PlayerData& p) { p.zoneNumber = 0; }, "zoneNumber was 0", [](const PlayerData& p) { return p.zoneNumber == 3; } },
    { "location 21", [](PlayerData& p) { p.zoneNumber = 21; }, "zoneNumber was 21", [](const PlayerData& p) { return p.zoneNumber == 3; } },
    { "farthest location behind the current one", [](PlayerData& p) { p.farthesLocation = 2; }, "farthesLocation was 2",
        [](const PlayerData& p) { return p.farthesLocation == 3; } },
    { "squad member 7", [](PlayerData& p) { p.currentSquad = 7; }, "currentSquad was 7", [](const PlayerData& p) { return p.currentSquad == 4; } },
    { "squad member -1", [](PlayerData& p) { p.currentSquad = -1; }, "currentSquad was -1", [](const PlayerData& p) { return p.currentSquad == 0; } },
    { "favourite pet 40", [](PlayerData& p) { p.favoritePet = 40; }, "favoritePet was 40", [](const PlayerData& p) { return p.favoritePet == 25; } },
    { "favourite bestie 9", [](PlayerData& p) { p.favoriteBestie = 9; }, "favoriteBestie was 9", [](const PlayerData& p) { return p.favoriteBestie == 2; } },
    { "infinite Koins", [](PlayerData& p) { p.coins = Infinity; }, "coins was infinity at exponent 2",
        [](const PlayerData& p) { return p.coins == 10000.0f && p.coinsDecimals == 2; } },
    { "NaN Koins", [](PlayerData& p) { p.coins = NaN; }, "coins was NaN at exponent 2",
        [](const PlayerData& p) { return p.coins == 0.0f && p.coinsDecimals == 0; } },
    { "negative Koins exponent", [](PlayerData& p) { p.coinsDecimals = -3; }, "coins was 512.5 at exponent -3",
        [](const PlayerData& p) { return p.coinsDecimals == 0 && p.coins < 1e-5f; } },
    { "Koins mantissa out of normal form", [](PlayerData& p) { p.coins = 2.5e7f; p.coinsDecimals = 1; }, "coins was 2.5e+07 at exponent 1",
        [](const PlayerData& p) { return p.coins == 25.0f && p.coinsDecimals == 3; } },
    { "negative Jewels", [](PlayerData& p) { p.jewls = -20; }, "jewls was -20", [](const PlayerData& p) { return p.jewls == 0; } },
    { "negative Koins", [](PlayerData& p) { p.coins = -3.5f; }, "coins was -3.5 at exponent 2",
        [](const PlayerData& p) { return p.coins == 0.0f && p.coinsDecimals == 0; } },
    { "bite level just past twice the honest top", [](PlayerData& p) { p.tapLevel = 20'001; }, "tapLevel was 20001",
        [](const PlayerData& p) { return p.tapLevel == 10'000; } },
    { "NaN Wish bonus", [](PlayerData& p) { p.ascensionBonus = NaN; }, "ascensionBonus was NaN",
        [](const PlayerData& p) { return p.ascensionBonus == 1.4f; } },
    { "Wish bonus that no number of Wishes gives", [](PlayerData& p) { p.ascensionBonus = 1e30f; }, "ascensionBonus was 1e+30",
        [](const PlayerData& p) { return p.ascensionBonus == 1.4f; } },
    { "Wish offered before location 8", [](PlayerData& p) { p.ascendAfterMM = 0; }, "ascendAfterMM was 0",
        [](const PlayerData& p) { return p.ascendAfterMM == 8; } },
    { "Rocky above his highest level", [](PlayerData& p) { p.bestiesLevels[0] = 70; }, "bestiesLevels[0] was 70",
        [](const PlayerData& p) { return p.bestiesLevels[0] == 6; } },
    { "boost time longer than the boost", [](PlayerData& p) { p.boostSecondsLeft[2] = 100'000; }, "boostSecondsLeft[2] was 100000",
        [](const PlayerData& p) { return p.boostSecondsLeft[2] == 900; } },
    { "free boost", [](PlayerData& p) { p.boostCosts[1] = 0; }, "boostCosts[1] was 0", [](const PlayerData& p) { return p.boostCosts[1] == 25; } },
    { "pet levels of seven pets", [](PlayerData& p) { p.petsLevels.resize(7); }, "petsLevels was 7 entries",
        [](const PlayerData& p) { return p.petsLevels.size() == 25 && p.petsLevels[4] == 3 && p.petsLevels[24] == 0; } },
    { "two squad members dressed", [](PlayerData& p) { p.charactersCustoms.resize(2); }, "charactersCustoms was 2 entries",
        [](const PlayerData& p) { return p.charactersCustoms.size() == 5; } },
    { "a category that lost item 0", [](PlayerData& p) { p.categories[1].itemsOwned = { 14 }; }, "categories[1].itemsOwned was without item 0",
        [](const PlayerData& p) { return p.categories[1].itemsOwned == std::vector<int> { 0, 14 }; } },
    { "an item worn but not owned", [](PlayerData& p) { p.charactersCustoms[3].itemsInUse[2] = 40; },
        "charactersCustoms[3].itemsInUse[2] was 40 (not owned)", [](const PlayerData& p) { return p.charactersCustoms[3].itemsInUse[2] == 0; } },
    { "a last visit in year 9000", [](PlayerData& p) { p.lastTime = { 2'838'000'000'000'000'000, engine::DateTime::Kind::Local }; },
        "lastTime was 2838000000000000000 ticks", [](const PlayerData& p) { return p.lastTime == engine::Clock::Now(); } },
    { "a rating prompt a year from now", [](PlayerData& p) { p.lastTimeRateUs = DaysFromNow(365); },
        "lastTimeRateUs was " + std::to_string(DaysFromNow(365).ticks) + " ticks", [](const PlayerData& p) { return p.lastTimeRateUs == engine::Clock::Now(); } },
    { "boosts stored a day and a second from now", [](PlayerData& p) { p.boostOnExit = { DaysFromNow(1).ticks + engine::DateTime::TicksPerSecond, p.boostOnExit.kind }; },
        "boostOnExit was " + std::to_string(DaysFromNow(1).ticks + engine::DateTime::TicksPerSecond) + " ticks",
        [](const PlayerData& p) { return p.boostOnExit == engine::Clock::Now(); } },
    { "an owned list far longer than the items", [](PlayerData& p) { p.categories[0].itemsOwned.clear(); for (int i = 0; i < 5000; ++i) p.categories[0].itemsOwned.push_back(i % 3 == 0 ? 5 : i % 3 == 1 ? 0 : 9); },
        "categories[0].itemsOwned was 5000 entries, now 3, each item once",
        [](const PlayerData& p) { return p.categories[0].itemsOwned == std::vector<int> { 5, 0, 9 }; } },
};

// Each bad value is repaired in memory and on disk, named in a warning with the
// value it had, and the file as it was is kept aside and never becomes the backup.
TEST_F(LoadedValues, AValueOutOfRangeIsRepairedNamedAndItsFileKeptAside)
{
    for (const BadValue& bad : BadValues) {
        SCOPED_TRACE(bad.name);
        PlayerData spoiled;
        // The bytes serve as the reference for the copy set aside; the spoiled record itself is
        // not needed again.
        const auto original = SaveOnly(bad.spoil, spoiled);

        SaveManager manager(folder);
        manager.LoadGame();
        EXPECT_TRUE(bad.repaired(manager.State()));
        // A repaired record still belongs to the same player and must not be treated as a first
        // start.
        EXPECT_FALSE(manager.runFirstTime);

        bool named = false;
        // Other warnings may stand beside the expected one, so it is searched for rather than
        // expected at a fixed place.
        for (const auto& line : Warnings())
            named = named || line.find(bad.warning) != std::string::npos;
        EXPECT_TRUE(named) << "no warning names \"" << bad.warning << "\"";

        const auto aside = FilesStartingWith("player.SaveGameFile.damaged-");
        // Must stop the test on failure, because the next line takes the first entry.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadRaw(folder + "/" + aside[0]), original);

        // No SaveGame call has been made yet: the load itself has to write the repaired record
        // back.
        auto onDisk = PlayerDataFormat::Deserialize(ReadRaw(SavePath()));
        ASSERT_TRUE(onDisk.has_value()) << onDisk.error().ToString();
        EXPECT_TRUE(bad.repaired(onDisk.value()));
        manager.SaveGame(true); // the next save makes the backup: of the repaired record
        // A save turns the file in place into the backup. Had the load left the spoiled file
        // there, its bytes would turn up here.
        EXPECT_NE(ReadRaw(SavePath() + ".bak"), original);

        // The repaired save is sound: the next start reads it without a word.
        engine::Debug::ClearCapture();
        SaveManager again(folder);
        again.LoadGame();
        EXPECT_TRUE(Warnings().empty()) << (Warnings().empty() ? "" : Warnings()[0]);
    }
}

// The counterpart of BadValue: the rows lie inside the limits, some right at them. A last visit
// one second short of a day ahead is kept, for instance, while the repair table resets one stored
// a second past a day.
struct SoundValue {
    const char* name;
    // 20000 Wishes need the matching bonus, 1 + 20000 * 0.2 = 4001, or the bonus would be
    // repaired. The owned list counts down from 999 to 0, which shows that order is free and item
    // 0 need not come first.
    std::function<void(PlayerData&)> set;
};

// Values at the edges of what the checks take: kept as they are, without a word.
const SoundValue SoundValues[] = {
    { "as played", [](PlayerData&) {} },
    { "levels between the honest top and twice it", [](PlayerData& p) { p.tapLevel = 15'000; p.petsLevels[4] = 20'000; } },
    { "Jewels between the honest top and twice it", [](PlayerData& p) { p.jewls = 1'500'000'000; } },
    { "starts counted up to twice the honest top", [](PlayerData& p) { p.retention = 2'000'000'000; } },
    { "Wishes up to twice the honest top", [](PlayerData& p) { p.ascentionNumb = 20'000; p.ascensionBonus = 4001.0f; } },
    { "Koins at twice the honest top's exponent", [](PlayerData& p) { p.coinsDecimals = 2'000'000; } },
    { "a last visit less than a day from now", [](PlayerData& p) { p.lastTime = { DaysFromNow(1).ticks - engine::DateTime::TicksPerSecond, p.lastTime.kind }; } },
    { "an owned list of each item once", [](PlayerData& p) { p.categories[3].itemsOwned.clear(); for (int i = 999; i >= 0; --i) p.categories[3].itemsOwned.push_back(i); } },
};

TEST_F(LoadedValues, ASoundRecordIsLoadedAsItIs)
{
    for (const SoundValue& sound : SoundValues) {
        SCOPED_TRACE(sound.name);
        PlayerData played;
        SaveOnly(sound.set, played);
        SaveManager manager(folder);
        manager.LoadGame();
        // Comparing the whole record also catches a field that a check changed in passing.
        EXPECT_EQ(manager.State(), played);
        EXPECT_TRUE(Warnings().empty()) << (Warnings().empty() ? "" : Warnings()[0]);
        EXPECT_TRUE(FilesStartingWith("player.SaveGameFile.damaged-").empty());
    }
}

// The backup is read when the save cannot be; a value out of range there is
// repaired the same way, and the backup as it was is kept aside.
TEST_F(LoadedValues, ABadValueInTheBackupIsRepairedToo)
{
    PlayerData spoiled = Played();
    spoiled.currentSquad = 12;
    WriteRaw(SavePath() + ".bak", PlayerDataFormat::Serialize(spoiled));
    // These bytes do not read as a record, which sends the load on to the backup.
    WriteRaw(SavePath(), std::vector<std::uint8_t>(64, 0xFF));
    SaveManager manager(folder);
    manager.LoadGame();
    EXPECT_EQ(manager.State().currentSquad, 4);
    // Meal 123 shows that the record came from the backup, since a new one starts at meal 1.
    EXPECT_EQ(manager.State().mealNumb, 123);
    // Both files are kept for different reasons: the backup could be read but held a bad value,
    // the save could not be read at all.
    EXPECT_EQ(FilesStartingWith("player.SaveGameFile.bak.damaged-").size(), 1u);
    EXPECT_EQ(FilesStartingWith("player.SaveGameFile.damaged-").size(), 1u);
}

} // namespace
