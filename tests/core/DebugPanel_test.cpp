/*
 * Tests the developer panel in a headless game by tapping its controls on screen, then reading the
 * effect from the live player, the enemy, the save record and the panel's own texts. The fixture
 * switches the debug flag on before the scene is registered and built, and goes through the
 * start-up, so a test only has to open the panel first. Helpers find controls by object name,
 * which ties the tests to the names used in the scene. Two tests stand apart: one runs without the
 * flag and expects no panel, the other calls the level parser without a scene.
 */
#include "core/DebugScript.h"
#include "core/FlowFixture.h"
#include "core/TapOnScreen.h"
#include "engine/Text.h"
#include "ui/UpgradeButtonScript.h"

#include <cmath>

namespace {

class DebugPanel : public FlowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp passes this flag to GameScene::Register, so it has to be set first;
        // otherwise the scene that is loaded again after a restart would be registered without the
        // panel.
        debug = true;
        FlowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Begin());
    }

    engine::GameObject* Panel() { return panels()->debugPanel; }
    engine::GameObject* Control(const std::string& name) { return Panel()->Find("Card/" + name); }
    DebugScript& Script() { return *Panel()->Find("Card")->GetComponent<DebugScript>(); }
    std::string Message() { return Script().messageText->text(); }

    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/DebugButton")));
        scene->Tick(2);
        ASSERT_TRUE(Panel()->ActiveSelf());
    }
    void Press(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control(name)));
        scene->Tick(2);
    }
    void Type(const std::string& digits)
    {
        for (char c : digits)
            ASSERT_NO_FATAL_FAILURE(Press(std::string("Key") + c));
    }
    // The level field, emptied through its erase key.
    void ClearField()
    {
        // Ends only when the text is empty, so it relies on every press removing something; on an
        // already empty field it presses nothing.
        while (!Script().levelNumb->text().empty())
            ASSERT_NO_FATAL_FAILURE(Press("KeyErase"));
    }
};

class NormalRun : public GameFixture { };

TEST_F(NormalRun, HasNoDebugPanelAndNoWayToOpenIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(panels()->debugPanel, nullptr);
    EXPECT_EQ(scene->engine().Find("GameScene/HUD/DebugButton"), nullptr);
    EXPECT_EQ(scene->engine().Find("GameScene/Panels/DebugPanel"), nullptr);
}

TEST_F(DebugPanel, OpensFromItsButtonAndCloses)
{
    EXPECT_FALSE(Panel()->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(Open());
    // Its keys lie over the meal: pressing them bites nothing.
    EXPECT_FALSE(player()->Playing());
    const float health = enemy()->health;
    ASSERT_NO_FATAL_FAILURE(Press("Key5"));
    EXPECT_EQ(enemy()->health, health);
    ASSERT_NO_FATAL_FAILURE(Press("CloseButton"));
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_TRUE(player()->Playing());
}

TEST_F(DebugPanel, GrantsKoinsAndJewels)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    record().jewls = 10;
    player()->coins = 0;
    player()->coinsDecimals = 0;
    struct Case {
        const char* button;
        double koins;
    };
    // Each grant lands on top of the last: 1, then a million and one, ...
    const Case cases[] = {
        { "AddOneButton", 1 },
        { "AddMillionButton", 1e6 + 1 },
        { "AddBillionButton", 1e9 + 1e6 + 1 },
        { "AddHugeButton", 1e105 },
    };
    // Koins are a mantissa and a count of thousands: 1.5 with decimals 2 means 1.5 * 1000^2 =
    // 1,500,000. The last grant, 1e105, is 1000^35, far past what one float could hold.
    auto value = [](float mantissa, int decimals) { return mantissa * std::pow(1000.0, decimals); };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Press(c.button));
        // Dividing by the expected total makes the tolerance relative, one part in a million,
        // which suits a float mantissa at any size. The sum before the huge grant vanishes within
        // it, so that row lists 1e105 alone.
        EXPECT_NEAR(value(player()->coins, player()->coinsDecimals) / c.koins, 1, 1e-6) << c.button;
        EXPECT_NEAR(value(record().coins, record().coinsDecimals) / c.koins, 1, 1e-6) << c.button;
    }
    ASSERT_NO_FATAL_FAILURE(Press("AddJewelsButton"));
    EXPECT_EQ(record().jewls, 60);
}

TEST_F(DebugPanel, EatsTheMealOnTheTable)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int before = record().mealNumb;
    ASSERT_NO_FATAL_FAILURE(Press("EatMealButton"));
    EXPECT_EQ(record().mealNumb, before + 1);
    EXPECT_EQ(ui()->foodEatenText->text(), std::to_string(before + 1) + " / 50");
    // Pressed again before the next meal is served, it eats nothing.
    ASSERT_NO_FATAL_FAILURE(Press("EatMealButton"));
    EXPECT_EQ(record().mealNumb, before + 1);
    EXPECT_EQ(Message(), "No meal on the table yet");
    Seconds(0.3f);
    ASSERT_NO_FATAL_FAILURE(Press("EatMealButton"));
    EXPECT_EQ(record().mealNumb, before + 2);
}

TEST_F(DebugPanel, GoesToTheTypedLevel)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // 20 continues at meal 20; 120 is the twentieth meal of location 3.
    ASSERT_NO_FATAL_FAILURE(Type("20"));
    EXPECT_EQ(Script().levelNumb->text(), "20");
    ASSERT_NO_FATAL_FAILURE(Press("GoToLevelButton"));
    EXPECT_EQ(record().mealNumb, 20);
    EXPECT_EQ(record().zoneNumber, 1);
    EXPECT_EQ(Message(), "Went to level 20");
    EXPECT_EQ(Script().levelNumb->text(), "") << "the field keeps the level gone to";

    // What is typed next is the next level, not digits after the last one.
    ASSERT_NO_FATAL_FAILURE(Type("120"));
    ASSERT_NO_FATAL_FAILURE(Press("GoToLevelButton"));
    EXPECT_EQ(record().mealNumb, 120);
    EXPECT_EQ(record().zoneNumber, 3);
    EXPECT_GE(record().farthesLocation, 3);
    EXPECT_EQ(GameManager::Instance->zone, 3);
    // ZoneNames counts from zero, so index 2 is location 3.
    EXPECT_NE(ui()->locationNameText->text().find(ui()->art.ZoneNames.at(2)), std::string::npos) << ui()->locationNameText->text();
}

TEST_F(DebugPanel, LevelFiftyEntersTheFirstMegaMeal)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Type("50"));
    ASSERT_NO_FATAL_FAILURE(Press("GoToLevelButton"));
    EXPECT_EQ(enemy()->mealNumb, 50);
    // A multiple of 50 is the Mega Meal that closes its location, so level 50 still belongs to
    // location 1. The panel is closed first because play stands still behind it.
    ASSERT_NO_FATAL_FAILURE(Press("CloseButton"));
    Seconds(3);
    EXPECT_TRUE(enemy()->IsBoos());
    EXPECT_EQ(record().zoneNumber, 1);
}

TEST_F(DebugPanel, RefusesLevelsItCannotGoTo)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press("GoToLevelButton")); // an empty field does nothing
    EXPECT_EQ(Message(), "");
    const int before = record().mealNumb;
    struct Case {
        const char* typed;
        const char* says;
    };
    const Case cases[] = {
        { "1", "Level 1 is too low: type a whole number from 2 to 1000" },
        { "0", "Level 0 is too low: type a whole number from 2 to 1000" },
        { "1001", "Level 1001 is past the last location: type a whole number from 2 to 1000" },
        { "9999", "Level 9999 is past the last location: type a whole number from 2 to 1000" },
    };
    for (const Case& c : cases) {
        // A refused number stays in the field, so without this the next digits would be added to
        // it. The last case leaves 9999 behind, which the fifth-digit check below starts from.
        ASSERT_NO_FATAL_FAILURE(ClearField());
        ASSERT_NO_FATAL_FAILURE(Type(c.typed));
        ASSERT_NO_FATAL_FAILURE(Press("GoToLevelButton"));
        EXPECT_EQ(Message(), c.says) << c.typed;
        EXPECT_EQ(record().mealNumb, before) << c.typed;
    }
    // The field holds four digits; a fifth is not taken.
    ASSERT_NO_FATAL_FAILURE(Type("5"));
    EXPECT_EQ(Script().levelNumb->text(), "9999");

    // The last level it takes is the last location's Mega Meal.
    ASSERT_NO_FATAL_FAILURE(ClearField());
    ASSERT_NO_FATAL_FAILURE(Type("1000"));
    ASSERT_NO_FATAL_FAILURE(Press("GoToLevelButton"));
    EXPECT_EQ(record().zoneNumber, 20);
    EXPECT_EQ(record().farthesLocation, 20);
    EXPECT_EQ(enemy()->mealNumb, 1000);
    EXPECT_EQ(Message(), "Went to level 1000");
}

TEST(DebugLevelField, TextThatIsNotAWholeNumberIsRefused)
{
    // Covers signs, spaces, a fraction, letters and a twenty-digit number too big for a 64-bit
    // integer; each must yield a false result and a reason in refusal.
    for (const char* text : { "abc", "2.5", "-3", "+3", " 7", "7 ", "12a", "99999999999999999999" }) {
        std::string refusal;
        EXPECT_FALSE(DebugScript::ReadLevel(text, refusal)) << text;
        EXPECT_FALSE(refusal.empty()) << text;
    }
    std::string refusal;
    // Leading zeros are allowed and read in base ten; as octal, 0042 would give 34.
    EXPECT_EQ(DebugScript::ReadLevel("0042", refusal), 42);
}

TEST_F(DebugPanel, UnlocksEveryUpgradeRow)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Counts the rows whose lock is showing; empty slots and rows without a lock object are passed
    // over.
    auto locked = [&] {
        int count = 0;
        for (auto* row : ui()->upgradeButtonsScripts)
            if (row && row->locked && row->locked->ActiveSelf())
                ++count;
        return count;
    };
    // Without a locked row to begin with, the zero below would prove nothing.
    ASSERT_GT(locked(), 0);
    ASSERT_NO_FATAL_FAILURE(Press("UnlockAllButton"));
    EXPECT_EQ(locked(), 0);
}

TEST_F(DebugPanel, NewPlayerStartsOverWithNoSaveLeft)
{
    record().jewls = 700;
    EatMeal();
    EatMeal();
    player()->OnApplicationPause(true);
    const auto file = std::filesystem::path(SaveManager::Instance->path);
    ASSERT_TRUE(std::filesystem::exists(file));

    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press("RestartButton"));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The game starts over from the loading screen, as a new player.
    for (int i = 0; i < 1200 && !(player() && player()->Playing()); ++i) {
        // While the loading screen is up there is no player and no manager; the loop condition
        // tests the pointer first, and AnswerStartPrompts returns early.
        AnswerStartPrompts();
        scene->Tick();
    }
    ASSERT_TRUE(player() && player()->Playing());
    EXPECT_EQ(record().mealNumb, 1);
    EXPECT_NE(record().jewls, 700);
    const int newJewels = record().jewls;

    // And the next start is the same new player, not the old one.
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Restart saves and reads back. An old record that survived would show meal 3, since two meals
    // were eaten from meal 1.
    EXPECT_EQ(record().mealNumb, 1);
    EXPECT_EQ(record().jewls, newJewels);
}

} // namespace
