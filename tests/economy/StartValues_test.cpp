/*
 * Tests two ways that data enters the game: saved progress copied into the player at start, and
 * the pet table read from JSON. The first group edits the save record between a start and a
 * restart, or takes away what the start depends on, then checks player fields, on-screen texts and
 * captured log lines. The second writes small faulty files and checks that loading refuses them
 * with an exact message.
 */
#include "core/GameFixture.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include "economy/PetTable.h"
#include "ui/UpgradeButtonScript.h"
#include "engine/Debug.h"

#include <fstream>

namespace {

class StartValues : public GameFixture { };

TEST_F(StartValues, TakeTheSavedEconomy)
{
    // The record is edited between the two starts, so the values checked below can only come from
    // what the restart reads.
    Start();
    record().coins = 12.5f;
    record().coinsDecimals = 1;
    record().tapLevel = 25;
    record().petsLevels[0] = 10;
    record().currentSquad = 4;
    Restart();
    EXPECT_FLOAT_EQ(player()->coins, 12.5f);
    EXPECT_EQ(player()->coinsDecimals, 1);
    EXPECT_FLOAT_EQ(player()->tapDamage, 26 * 3 * 1.5f); // Ember's affinity at the Campground
    EXPECT_FLOAT_EQ(player()->chiefPetMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(player()->petDPS[0], 20);
    // 30 is pet 0's 20 times the multiplier of 1.5 checked above.
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, 30);
    EXPECT_EQ(ui()->dpsDmgTotalText->text(), "30");
    EXPECT_EQ(ui()->upgradeButtonsScripts[1]->levelNumb->text(), "10");
    EXPECT_TRUE(player()->alreadyInGame);
}

TEST_F(StartValues, MissingReferencesAreReportedInOrder)
{
    Start();
    // Drops what the start logged, so that index 0 is the first line from the call under test.
    engine::Debug::ClearCapture();
    auto* save = SaveManager::Instance;
    auto* hud = UIManager::Instance;
    SaveManager::Instance = nullptr;
    UIManager::Instance = nullptr;
    PlayerScript lonely;
    lonely.SetStartValues();
    // Put back before the checks, because a failing ASSERT leaves the test at once and would keep
    // the globals null.
    SaveManager::Instance = save;
    UIManager::Instance = hud;
    const char* expected[] = {
        "SetStartValues saveManager is null",
        "SetStartValues SaveManager.Instance is null",
        "SetStartValues uiManager is null",
        "SetStartValues UIManager.Instance is null",
    };
    const auto& lines = engine::Debug::Captured();
    // Guards the indexing below; further lines after these four are allowed.
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i].text, expected[i]);
}

TEST_F(StartValues, RecordArraysThatAreMissingAreReported)
{
    Start();
    // An empty array counts as missing here, though the message says null.
    record().boostsActivated.clear();
    record().boostSecondsLeft.clear();
    engine::Debug::ClearCapture();
    player()->SetStartValues();
    EXPECT_TRUE(engine::Debug::Contains("SetStartValues saveManager.State.boostsActivated is null"));
    EXPECT_TRUE(engine::Debug::Contains("SetStartValues saveManager.State.boostSecondsLeft is null"));
}

class PetTableFile : public ::testing::Test {
protected:
    // The process id keeps parallel test runs apart. The temporary stream closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::string Write(const std::string& text)
    {
        const auto path = (std::filesystem::temp_directory_path() / ("pets-" + std::to_string(::getpid()) + ".json")).string();
        std::ofstream(path) << text;
        return path;
    }
    // Builds 25 entries with the given text at index 1. The neighbours cost 100 and 300, so 250
    // keeps the order and 50 breaks it.
    static std::string Pets(const std::string& second)
    {
        std::string text = R"({"pets":[)";
        for (int i = 0; i < 25; ++i) {
            if (i)
                text += ',';
            text += i == 1 ? second
                           : R"({"name":"P)" + std::to_string(i) + R"(","image":"🐹","baseCost":)" + std::to_string((i + 1) * 100)
                    + R"(,"baseBPS":1})";
        }
        return text + "]}";
    }
};

TEST_F(PetTableFile, TheShippedTableLoads)
{
    PetTable table;
    std::string error;
    ASSERT_TRUE(PetTable::Load(std::string(MS_DATA_DIR) + "/pets.json", table, error)) << error;
    ASSERT_EQ(table.baseCosts.size(), 25u);
    for (std::size_t i = 1; i < 25; ++i) {
        EXPECT_GT(table.baseCosts[i], table.baseCosts[i - 1]);
        EXPECT_GT(table.baseBPS[i], table.baseBPS[i - 1]);
    }
}

TEST_F(PetTableFile, FaultsNameTheFileAndTheField)
{
    struct Case {
        const char* what;
        std::string text;
        std::string message; // after the path
    };
    const Case cases[] = {
        { "not JSON", "{", ": not valid JSON" },
        { "too few pets", R"({"pets":[]})", ": pets must be a list of 25 pets" },
        { "a pet that is no object", Pets("7"), ": pets[1] must be an object" },
        { "no name", Pets(R"({"image":"🐭","baseCost":250,"baseBPS":1})"), ": pets[1].name must be a non-empty text" },
        { "cost as text", Pets(R"({"name":"A","image":"🐭","baseCost":"250","baseBPS":1})"), ": pets[1].baseCost must be a number" },
        { "negative BPS", Pets(R"({"name":"A","image":"🐭","baseCost":250,"baseBPS":-1})"), ": pets[1].baseBPS must be a positive number" },
        { "cheaper than the one before", Pets(R"({"name":"A","image":"🐭","baseCost":50,"baseBPS":1})"),
            ": pets[1].baseCost must be higher than the previous pet's" },
    };
    for (const auto& c : cases) {
        const auto path = Write(c.text);
        PetTable table;
        // A marker entry, so that a failed load which empties or extends the list is noticed.
        table.names = { "kept" };
        std::string error;
        EXPECT_FALSE(PetTable::Load(path, table, error)) << c.what;
        EXPECT_EQ(error, path + c.message) << c.what;
        EXPECT_EQ(table.names.size(), 1u) << "a faulty file leaves the table as it was";
        std::filesystem::remove(path);
    }
}

} // namespace
