/*
 * Play statistics are checked in three places: the running StatisticsScript, the texts of its
 * panel and statistics.json. The fixture starts a game, opens the panel by the same taps a player
 * makes, and finds a value by the label of its row. One test carries the counts over a restart,
 * one checks that time stops under a panel, and one starts the game on damaged files. Counted()
 * belongs to the current script instance, so it is fetched again after each restart.
 */
#include "core/GameFixture.h"
#include "core/TapOnScreen.h"
#include "engine/Text.h"
#include "ui/StatisticsScript.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* Settings = "GameScene/Panels/SettingsPanel/Card/";
constexpr const char* Panel = "GameScene/Panels/StatisticsPanel/Card/";

class StatisticsPanel : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        Seconds(1); // the skipped story leaves
    }
    engine::GameObject* At(const std::string& path) { return scene->engine().Find(path); }
    // The panel as a player opens it: the gear, then the statistics button.
    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, At("GameScene/HUD/SettingsButton")));
        Seconds(0.5f);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, At(std::string(Settings) + "StatisticsButton")));
        scene->Tick();
        ASSERT_TRUE(At(std::string(Panel) + "CloseButton")->ActiveInHierarchy());
    }
    // The label's index in Rows picks the text object: a label at index 2 is read from "Value2".
    // An unknown label records a failure and returns an empty string, so the test carries on.
    std::string Value(const char* row)
    {
        for (std::size_t i = 0; i < StatisticsScript::Rows.size(); ++i)
            if (std::string(StatisticsScript::Rows[i]) == row)
                return At(std::string(Panel) + "Value" + std::to_string(i))->GetComponent<engine::Text>()->text();
        ADD_FAILURE() << "no row " << row;
        return {};
    }
};

// Taps, meals and Koins are counted as they happen, shown on the panel, and carried
// over a restart in their own file, which goes on from there.
TEST_F(StatisticsPanel, PlayIsCountedShownAndKept)
{
    for (int i = 0; i < 12; ++i)
        TapMeal();
    for (int i = 0; i < 3; ++i)
        EatMeal();
    Seconds(3); // the coins of the meals reach the counter
    const auto& counted = StatisticsScript::Instance->Counted();
    EXPECT_EQ(counted.taps, 12);
    // At least three, because the twelve taps before may have finished meals of their own.
    EXPECT_GE(counted.mealsEaten, 3);
    // Koins are kept as a mantissa and a power of a thousand: [2.5, 1] stands for 2500.
    const double koins = counted.koinsEarned[0] * std::pow(1000.0, counted.koinsEarned[1]);
    EXPECT_GT(koins, 0);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Value("Taps"), "12");
    EXPECT_EQ(Value("Meals eaten"), std::to_string(counted.mealsEaten));
    EXPECT_EQ(Value("Farthest location"), "Campground");
    EXPECT_EQ(Value("Best Bite Power"), "1");
    EXPECT_EQ(Value("Wishes made"), "0");
    // Copied out, since counted refers into the script that the restart replaces.
    const std::int64_t meals = counted.mealsEaten;

    Restart();
    Seconds(1);
    TapMeal();
    EXPECT_EQ(StatisticsScript::Instance->Counted().taps, 13) << "the count goes on after a restart";
    EXPECT_EQ(StatisticsScript::Instance->Counted().mealsEaten, meals);
    // Just one second is waited after the restart, so more than four needs the time from before
    // it.
    EXPECT_GT(StatisticsScript::Instance->Counted().secondsPlayed, 4);
    std::ifstream file(folder / "statistics.json");
    const auto json = nlohmann::json::parse(file, nullptr, false);
    // The tap after the restart is counted in memory, 13, but the file still says 12: a tap alone
    // does not rewrite it.
    EXPECT_EQ(json["taps"], 12) << "the file as the game left it";
}

// A Mega Meal failed counts, and the time played stands still while a panel is over the game.
TEST_F(StatisticsPanel, AFailedMegaMealCountsAndPanelsAreNotPlay)
{
    // Called directly, so the test need not play up to a Mega Meal and lose it.
    enemy()->BossFailed();
    Seconds(3);
    EXPECT_EQ(StatisticsScript::Instance->Counted().megaMealsFailed, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    const double before = StatisticsScript::Instance->Counted().secondsPlayed;
    Seconds(5);
    // Exact equality is meant: with the panel open, five seconds must add nothing at all.
    EXPECT_EQ(StatisticsScript::Instance->Counted().secondsPlayed, before);
    EXPECT_EQ(Value("Mega Meals failed"), "1");
}

TEST_F(StatisticsPanel, BadValuesInTheFileStartFromZeroAndAreNamed)
{
    struct Case {
        const char* file;
        const char* field;
        std::int64_t taps, meals;
    };
    // Each field is repaired by itself: taps of -3 become 0 while the 40 meals beside them stay,
    // and a bad koinsEarned leaves 7 and 2 alone. Text that is no JSON object resets both counts
    // to 0.
    const Case cases[] = {
        { R"({"taps":-3,"mealsEaten":40})", "taps must be a whole number", 0, 40 },
        { R"({"taps":7,"mealsEaten":"many"})", "mealsEaten must be a whole number", 7, 0 },
        { R"({"taps":7,"mealsEaten":2,"koinsEarned":[20000,1]})", "koinsEarned must be [mantissa", 7, 2 },
        { R"({"taps":7,"secondsPlayed":-1})", "secondsPlayed must be", 7, 0 },
        { "nonsense", "not a JSON object", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        player()->OnApplicationPause(true);
        // The running game is gone before its file is replaced, so the next Start reads this
        // case's text.
        scene.reset();
        // Warnings of earlier cases are dropped here, before Start reads the file and logs its
        // own.
        engine::Debug::ClearCapture();
        std::ofstream(folder / "statistics.json") << c.file;
        ASSERT_NO_FATAL_FAILURE(Start());
        const auto& counted = StatisticsScript::Instance->Counted();
        EXPECT_EQ(counted.taps, c.taps);
        EXPECT_EQ(counted.mealsEaten, c.meals);
        const std::string named = (folder / "statistics.json").string() + ": " + c.field;
        bool warned = false;
        // rfind with position 0 matches only at the start of the line, so the warning must open
        // with the file's path and then the field, whatever follows.
        for (const auto& line : engine::Debug::Captured())
            warned = warned || (line.warning && line.text.rfind(named, 0) == 0);
        EXPECT_TRUE(warned) << named;
    }
}

} // namespace
