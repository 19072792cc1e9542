#include "core/GameFixture.h"

#include "core/TapOnScreen.h"
#include "core/rules/MealFormulas.h"
#include "core/save/PlayerDataFormat.h"
#include "engine/Button.h"
#include "ui/BulkBuy.h"
#include "ui/UpgradeButtonScript.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>

namespace {

// A save whose values are out of range still starts a game that can be played:
// taps, meals and a Mega Meal, with every value back in range.
class SavedValues : public GameFixture {
protected:
    // No game running, and an emptied folder holding `record` as the save.
    void OnlySave(const PlayerData& record)
    {
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        PutOnDisk(record);
    }
    void PutOnDisk(const PlayerData& record)
    {
        const auto bytes = PlayerDataFormat::Serialize(record);
        std::ofstream out(folder / "player.SaveGameFile", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A player one meal before the Mega Meal of location 3, with a few pets.
    PlayerData NearAMegaMeal()
    {
        // A throwaway owner in a folder of its own supplies the default values, away from the save
        // under test.
        SaveManager maker(folder.string() + "/unused");
        maker.SetDefaultValues();
        PlayerData p = maker.State();
        p.mealNumb = 149;
        p.zoneNumber = 3;
        p.farthesLocation = 3;
        p.coins = 120;
        p.petsLevels[0] = 4;
        p.petsLevels[4] = 3;
        return p;
    }

    void PlayThroughTheMegaMeal()
    {
        for (int i = 0; i < 10; ++i) {
            TapMeal();
            Seconds(0.1f);
        }
        // A repaired meal number may lie anywhere in its location, so up to 60 meals are allowed
        // for the at most 50 to the Mega Meal. The loop ends when the entering panel shows or the
        // fight has begun.
        for (int i = 0; i < 60 && !enemy()->IsBoos() && !panels()->enteringMegaMealPanel->ActiveSelf(); ++i)
            EatMeal();
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        TapMeal();
        Seconds(0.1f);
        EatMeal();
        ASSERT_TRUE(panels()->megaMealPanel->ActiveSelf());
        panels()->megaMealPanel->Find("Card/CollectButton")->GetComponent<engine::Button>()->Click();
        Seconds(2.1f);
        AnswerStartPrompts();
        Seconds(5);
        AnswerStartPrompts();
        Seconds(1);
    }
};

// One way to damage a healthy record, with the name that a failing case is reported under.
struct Spoil {
    const char* name;
    std::function<void(PlayerData&)> spoil;
};

TEST_F(SavedValues, ASaveWithAValueOutOfRangePlaysOn)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const Spoil spoils[] = {
        { "pet level with a flipped byte", [](PlayerData& p) { p.petsLevels[4] = 3 | (1 << 30); } },
        { "bite level with a flipped byte", [](PlayerData& p) { p.tapLevel = 1 << 28; } },
        { "meal far beyond the last", [](PlayerData& p) { p.mealNumb = 90'049; } },
        { "squad member 7", [](PlayerData& p) { p.currentSquad = 7; } },
        { "location 0", [](PlayerData& p) { p.zoneNumber = 0; } },
        { "location 21", [](PlayerData& p) { p.zoneNumber = 21; } },
        { "infinite Koins", [=](PlayerData& p) { p.coins = infinity; } },
        { "NaN Koins", [](PlayerData& p) { p.coins = std::numeric_limits<float>::quiet_NaN(); } },
        { "NaN Wish bonus", [](PlayerData& p) { p.ascensionBonus = std::numeric_limits<float>::quiet_NaN(); } },
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.name);
        PlayerData record = NearAMegaMeal();
        s.spoil(record);
        OnlySave(record);

        Start();
        if (HasFatalFailure())
            return;
        PlayThroughTheMegaMeal();
        if (HasFatalFailure())
            return;
        const PlayerData& now = this->record();
        EXPECT_GE(now.mealNumb, 1);
        EXPECT_LE(now.mealNumb, MealFormulas::LastMeal);
        EXPECT_EQ(now.zoneNumber, (now.mealNumb - 1) / MealFormulas::MealsPerLocation + 1);
        EXPECT_GE(now.currentSquad, 0);
        EXPECT_LE(now.currentSquad, 4);
        EXPECT_TRUE(std::isfinite(player()->coins));
        EXPECT_TRUE(std::isfinite(player()->tapDamage));
        EXPECT_TRUE(std::isfinite(now.ascensionBonus));
        EXPECT_TRUE(player()->Playing());
    }
}

// A value the load takes as it is stays so after the play it allows: play stops at
// the most a load takes, so the next start finds nothing to cut.
TEST_F(SavedValues, AValueTheLoadTakesStaysAfterThePlayItAllows)
{
    BulkBuy::ForgetMode(); // one level a press
    debug = true;          // the developer panel's +50 Jewels
    const auto tapRow = [this](int row) {
        auto& list = *scene->engine().Find("GameScene/HUD/BottomMenu/Body/UpgradePanel");
        // The tab opens the upgrades, or closes them when it counts them as open.
        for (int tap = 0; tap < 2 && !list.ActiveInHierarchy(); ++tap) {
            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
            scene->Tick(10);
        }
        ASSERT_TRUE(list.ActiveInHierarchy());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &ui()->upgradeButtonsScripts[static_cast<std::size_t>(row)]->btn->gameObject()));
        scene->Tick(2);
    };
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> set;
        std::function<void()> play;
        std::function<int(const PlayerData&)> value;
        int expected;
    };
    const Case cases[] = {
        { "bite level at the top, with the Koins for the next", [](PlayerData& p) { p.tapLevel = 20'000; },
            [&] { tapRow(0); }, [](const PlayerData& p) { return p.tapLevel; }, 20'000 },
        { "pet level at the top, with the Koins for the next", [](PlayerData& p) { p.petsLevels[0] = 20'000; },
            [&] { tapRow(1); }, [](const PlayerData& p) { return p.petsLevels[0]; }, 20'000 },
        { "starts counted at the top", [](PlayerData& p) { p.retention = 2'000'000'000; }, [] {},
            [](const PlayerData& p) { return p.retention; }, 2'000'000'000 },
        { "Jewels just under the top", [](PlayerData& p) { p.jewls = 1'999'999'990; },
            [this] {
                ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/DebugButton")));
                scene->Tick(2);
                ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->debugPanel->Find("Card/AddJewelsButton")));
                scene->Tick(2);
            },
            [](const PlayerData& p) { return p.jewls; }, 2'000'000'000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData record = NearAMegaMeal();
        record.mealNumb = 101; // a whole location before the next Mega Meal, for the fastest eaters
        record.coins = 9000;
        record.coinsDecimals = 900; // more than any level here costs
        c.set(record);
        OnlySave(record);

        engine::Debug::ClearCapture();
        Start();
        if (HasFatalFailure())
            return;
        for (int i = 0; i < 1200 && !GameManager::Instance->StartUpFinished(); ++i) {
            AnswerStartPrompts();
            scene->Tick();
        }
        c.play();
        if (HasFatalFailure())
            return;
        Restart();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(c.value(this->record()), c.expected);
        for (const auto& line : engine::Debug::Captured())
            EXPECT_EQ(line.text.find("Save value out of range repaired"), std::string::npos) << line.text;
    }
}

// A record with one list far longer than play makes, as BinaryFormatter may write it,
// is read and its list cut without losing an item: the player goes on where they were.
TEST_F(SavedValues, ARecordWithAVeryLongListIsReadAndTheListCut)
{
    PlayerData record = NearAMegaMeal();
    auto& owned = record.categories[0].itemsOwned;
    owned.clear();
    for (int i = 0; i < 100'000; ++i)
        owned.push_back(i % 2 == 0 ? 0 : 5);
    owned.back() = 7; // bought last, after a long run of twice-listed items
    PutOnDisk(record);
    std::ifstream in(folder / "player.SaveGameFile", std::ios::binary);
    const std::vector<std::uint8_t> original { std::istreambuf_iterator<char>(in), {} };
    ASSERT_GT(original.size(), 400'000u);

    engine::Debug::ClearCapture();
    Start();
    EXPECT_EQ(this->record().mealNumb, 149);
    EXPECT_FALSE(SaveManager::Instance->runFirstTime);
    EXPECT_EQ(this->record().categories[0].itemsOwned, std::vector<int>({ 0, 5, 7 }));
    bool named = false;
    for (const auto& line : engine::Debug::Captured())
        named = named || line.text.find("categories[0].itemsOwned was 100000 entries, now 3, each item once") != std::string::npos;
    EXPECT_TRUE(named);
    std::vector<std::uint8_t> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("player.SaveGameFile.damaged-", 0) == 0) {
            std::ifstream file(entry.path(), std::ios::binary);
            kept.assign(std::istreambuf_iterator<char>(file), {});
        }
    EXPECT_EQ(kept, original) << "the file as it was is kept aside";
    Restart();
    EXPECT_EQ(this->record().mealNumb, 149);
    EXPECT_EQ(this->record().categories[0].itemsOwned, std::vector<int>({ 0, 5, 7 }));
}

// A clock set back while the game was closed leaves a last visit in the future:
// a running boost goes on for the seconds it had, never for more than its length.
TEST_F(SavedValues, AClockSetBackGivesARunningBoostNoExtraTime)
{
    PlayerData record = NearAMegaMeal();
    record.boostsActivated = { false, false, true };
    record.boostSecondsLeft = { 0, 0, 281 };
    record.boostOnExit = { StartDate.ticks + 12 * 3600 * engine::DateTime::TicksPerSecond, StartDate.kind };
    record.lastTime = record.boostOnExit;
    PutOnDisk(record);
    Start();
    EXPECT_LE(player()->goldBoostTimer, 281.0f);
    EXPECT_GT(player()->goldBoostTimer, 270.0f);
    Seconds(3);
    player()->OnApplicationPause(true);
    std::ifstream in(folder / "player.SaveGameFile", std::ios::binary);
    auto saved = PlayerDataFormat::Deserialize(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(saved.has_value()) << saved.error().ToString();
    EXPECT_LE(saved.value().boostSecondsLeft[2], 281);
}

} // namespace
