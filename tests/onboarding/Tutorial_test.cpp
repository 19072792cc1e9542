#include "core/FlowFixture.h"
#include "core/TapOnScreen.h"

#include "closet/CustomizationScript.h"
#include "engine/BoxCollider.h"
#include "engine/Image.h"
#include "onboarding/TutorialsScript.h"
#include "ui/UpgradeButtonScript.h"

#include <string>

namespace {

// A player meeting the lessons: the game screen with its overlay, played through the
// events that bring each step and left through the overlay's copy of the control.
class Lessons : public FlowFixture {
protected:
    void SetUp() override
    {
        // Set ahead of the base set-up, so the flag already holds when that runs. No game is
        // opened here; a test does that itself.
        lessons = true;
        FlowFixture::SetUp();
    }

    TutorialsScript* tutorial() { return TutorialsScript::Instance; }
    engine::GameObject* Control(int step)
    {
        return tutorial()->gameObject().Find("Controls/Step" + std::to_string(step) + "Control");
    }
    engine::GameObject* Pointer() { return tutorial()->gameObject().Find("Pointer"); }
    engine::GameObject* Hud(const char* path) { return ui()->gameObject().Parent()->Find(path); }

    // Runs until step `step` is on screen with its control, and checks its line.
    void Shows(int step)
    {
        // The step number alone is not enough: the control must be active as well, since Leave
        // taps it next. The limit of 600 makes a step that does not come end in a failure and not
        // in a hang.
        ASSERT_TRUE(RunUntil([&] { return tutorial()->ShownStep() == step && Control(step) && Control(step)->ActiveInHierarchy(); }, 600))
            << "step " << step << " never came; shown: " << tutorial()->ShownStep();
        EXPECT_FALSE(player()->Playing()) << "step " << step << " plays on behind the overlay";
        EXPECT_TRUE(tutorial()->background->ActiveSelf());
        EXPECT_EQ(tutorial()->tutText->text(), TutorialsScript::Line(step));
    }
    // Does what the step's line asks: taps the overlay's copy of the control.
    void Leave(int step)
    {
        // A failed ASSERT leaves just the function it is in. Wrapping the call passes the failure
        // up, so no tap is tried on a control that did not appear.
        ASSERT_NO_FATAL_FAILURE(Shows(step));
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control(step)));
        scene->Tick();
    }
    // Plays a while and checks that no step came up.
    void NoStepFor(float seconds)
    {
        // Looking after each 0.1 s slice can also catch a step that comes and goes before the time
        // is up, and the message tells roughly when.
        for (float t = 0; t < seconds; t += 0.1f) {
            scene->RunSeconds(0.1f);
            ASSERT_EQ(tutorial()->ShownStep(), 0) << "after " << t << " s, Koins " << player()->coins << " e" << player()->coinsDecimals;
        }
        EXPECT_FALSE(tutorial()->background->ActiveSelf());
    }
    void TapMealUntil(int meal)
    {
        // One tap a frame, at most 2000, so a meal that cannot be finished does not hang the test.
        // The check afterwards asks for the exact meal, so having gone past it fails too.
        for (int i = 0; i < 2000 && record().mealNumb < meal; ++i) {
            TapMeal();
            scene->Tick();
        }
        ASSERT_EQ(record().mealNumb, meal);
    }
    void FailMegaMeal()
    {
        // The timing starts once the Mega Meal is on and play runs, so a pause before it does not
        // use up the time. Then 30.5 s without a tap let it run out.
        RunUntil([this] { return enemy()->IsBoos() && player()->Playing(); });
        Seconds(30.5f);
        ASSERT_FALSE(enemy()->IsBoos());
    }
    // Closes the game and deletes its save, for the next case of a table.
    void ForgetThePlayer()
    {
        // The game is closed before its folder goes, so it is no longer running when its save is
        // deleted. The empty folder leaves the next Open without a save.
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void NewPlayer()
    {
        Open();
        FinishStartUp();
    }
};

TEST_F(Lessons, ANewPlayerIsShownTheMealAndTheTapAnywhereBites)
{
    NewPlayer();
    ASSERT_NO_FATAL_FAILURE(Shows(1));
    EXPECT_EQ(tutorial()->tutText->text(), "It’s time to eat. Eat everything! Tap anywhere to eat the meal!");
    EXPECT_FALSE(Pointer()->ActiveSelf()) << "a tap anywhere needs no hand";
    const float health = enemy()->health;

    // Anywhere means the settings gear too: it bites and opens nothing.
    auto* gear = Hud("HUD/SettingsButton");
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(Within(engine::TouchDispatcher::HitTest(scene->engine().SceneRoot(), gear->Rect().WorldRect().center()), *Control(1)));
    scene->Tap(gear->Rect().WorldRect().center());
    scene->Tick();
    EXPECT_FALSE(Shown(p()->settingsPanel));
    EXPECT_LT(enemy()->health, health) << "leaving the first step bites";
    EXPECT_TRUE(player()->Playing());
    ASSERT_NO_FATAL_FAILURE(NoStepFor(2));
    EXPECT_FALSE(Pointer()->ActiveSelf());

    // Tapping bites from now on, and the step does not come back within the run.
    const float next = enemy()->health;
    TapMeal();
    scene->Tick();
    EXPECT_LT(enemy()->health, next);
    Reopen();
    FinishStartUp();
    EXPECT_EQ(tutorial()->ShownStep(), 1) << "a new start at meal 1 is a first start again";
}

TEST_F(Lessons, AfterMealFourTheBiteUpgradeIsShownOnceTheMantissaReachesFive)
{
    NewPlayer();
    ASSERT_NO_FATAL_FAILURE(Leave(1));
    TapMealUntil(3);
    Seconds(3); // the Koins land
    player()->coins = 0;
    TapMealUntil(4);
    ASSERT_NO_FATAL_FAILURE(NoStepFor(3)) << "a few Koins from meal 3 are not enough";
    // Thousands are not looked at: 1.2 thousand is below 5.
    player()->coins = 1.2f;
    player()->coinsDecimals = 1;
    ASSERT_NO_FATAL_FAILURE(NoStepFor(2));
    player()->coins = 5;
    player()->coinsDecimals = 0;
    ASSERT_NO_FATAL_FAILURE(Shows(2));

    // Only the copy takes a tap: the real squad tab is under the backdrop.
    auto* squadTab = Hud("HUD/BottomMenu/Tabs/Tab1");
    scene->Tap(squadTab->Rect().WorldRect().center());
    scene->Tick();
    EXPECT_EQ(p()->lastPanelSelected, 4);
    EXPECT_EQ(tutorial()->ShownStep(), 2);

    ASSERT_NO_FATAL_FAILURE(Leave(2));
    EXPECT_EQ(p()->lastPanelSelected, 0) << "the upgrade list opens";
    ASSERT_NO_FATAL_FAILURE(Shows(3));
    EXPECT_TRUE(Shown(p()->bottomPanels[0])) << "a chained step leaves the list open";
    const int level = record().tapLevel;
    // Two quick taps on the step's control, both before its copy leaves the screen,
    // with Koins for many levels: the lesson buys its one level, once.
    player()->coins = 5000;
    ui()->UpdateCoins(player()->coins, player()->coinsDecimals);
    const auto at = Control(3)->Rect().WorldRect().center();
    ASSERT_TRUE(Within(engine::TouchDispatcher::HitTest(scene->engine().SceneRoot(), at), *Control(3)));
    scene->engine().Tap(at, 0);
    scene->engine().Tap(at, 1);
    scene->Tick(2);
    EXPECT_EQ(record().tapLevel, level + 1);
    EXPECT_TRUE(player()->Playing());
    ASSERT_NO_FATAL_FAILURE(NoStepFor(2));
}

TEST_F(Lessons, TheFirstGiftIsShownThenThePetsOnceItIsClaimed)
{
    Open();
    // Placed at meal 9 with one meal eaten, the count reaches 10. Other tests do the same, with 29
    // for meal 30 and 49 for the Mega Meal at 50.
    PlaceAt(9);
    EatMeal();
    EXPECT_TRUE(player()->alienInPlay);
    Seconds(2);
    EXPECT_EQ(tutorial()->ShownStep(), 0) << "the gift is still on its way";
    ASSERT_NO_FATAL_FAILURE(Leave(9));
    EXPECT_TRUE(Shown(p()->alienPanel));
    EXPECT_FALSE(player()->Playing()) << "the gift panel keeps the game paused";
    EXPECT_TRUE(tutorial()->collectButton->ActiveSelf());
    // Enough Koins, but the gift panel is open: the pets wait.
    player()->coins = 100;
    ASSERT_NO_FATAL_FAILURE(NoStepFor(1.5f));
    player()->coins = 0;
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, p()->alienPanel->Find("Card/CollectButton")));
    Seconds(4); // the 60 Koins fly to the counter
    EXPECT_GE(player()->coins, 60);

    ASSERT_NO_FATAL_FAILURE(Leave(4));
    EXPECT_EQ(p()->lastPanelSelected, 0);
    ASSERT_NO_FATAL_FAILURE(Leave(5));
    EXPECT_EQ(record().petsLevels[0], 1) << "the first pet is bought";
    ASSERT_NO_FATAL_FAILURE(Leave(6));
    EXPECT_TRUE(player()->Playing());
    ASSERT_NO_FATAL_FAILURE(NoStepFor(2));
}

// Meal 10 eaten just as the player opens a panel: the gift's lesson waits until the
// panel is closed, so its line never lies over the panel's controls, and then comes.
TEST_F(Lessons, TheFirstGiftsLessonWaitsForAPanelThePlayerOpened)
{
    struct Case {
        const char* what;
        const char* opener;
        // A pointer to member, because each case opens a new game: it names the panel and is
        // resolved against the panels instance of that game.
        engine::GameObject* PanelsScript::*panel;
    };
    for (const Case& c : { Case { "a boost panel", "HUD/BoostButtons/BoostButton0", &PanelsScript::boostPanel },
             Case { "the map", "HUD/MapButton", &PanelsScript::progressionPanel } }) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Open());
        PlaceAt(9);
        EatMeal();
        ASSERT_TRUE(player()->alienInPlay);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Hud(c.opener)));
        scene->Tick();
        engine::GameObject* panel = p()->*c.panel;
        ASSERT_TRUE(Shown(panel));
        Seconds(4);
        EXPECT_EQ(tutorial()->ShownStep(), 0) << "the lesson came over " << c.what;
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panel->Find(panel == p()->boostPanel ? "Card/CloseButton" : "CloseButton")));
        scene->Tick();
        EXPECT_FALSE(Shown(panel));
        ASSERT_NO_FATAL_FAILURE(Leave(9));
        EXPECT_TRUE(Shown(p()->alienPanel)) << "the gift waited for the player";
        ForgetThePlayer();
    }
}

// On the design's screen, a wider one and a landscape window, the step's copy of the
// control lies on the control itself and the hand points at it, so a tap where the
// player sees the squad tab leaves the step.
TEST_F(Lessons, TheCopyOfTheControlLiesOnItOnEveryScreen)
{
    for (auto [width, height] : { std::pair { 1080, 1920 }, std::pair { 1536, 2048 }, std::pair { 1800, 1400 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Set before Open, so the game opens at this size. The three sizes have width to height
        // ratios of about 0.56, 0.75 and 1.29.
        engine::Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Open());
        PlaceAt(29);
        EatMeal();
        ASSERT_NO_FATAL_FAILURE(Shows(7));
        const auto tab = Hud("HUD/BottomMenu/Tabs/Tab1")->Rect().WorldRect();
        const auto copy = Control(7)->Rect().WorldRect();
        EXPECT_NEAR(copy.x, tab.x, 1);
        EXPECT_NEAR(copy.y, tab.y, 1);
        EXPECT_NEAR(copy.width, tab.width, 1);
        EXPECT_NEAR(copy.height, tab.height, 1);
        ASSERT_TRUE(Pointer()->ActiveSelf());
        EXPECT_NEAR(Pointer()->Rect().WorldRect().center().x, tab.center().x, 1) << "the hand points beside the tab";
        // The tap goes to the real tab's position and not to the copy's, so the step is left if
        // the copy covers the place where the player sees the tab.
        scene->Tap(tab.center());
        scene->Tick();
        EXPECT_EQ(tutorial()->ShownStep(), 8) << "a tap on the squad tab did not leave the step";
        ForgetThePlayer();
    }
}

TEST_F(Lessons, MealThirtyOffersEmberUnlessSheIsAtTheTable)
{
    for (bool emberAtTable : { false, true }) {
        SCOPED_TRACE(emberAtTable ? "Ember at the table" : "Biscuit at the table");
        Open();
        // Written before the meal that reaches 30, so the choice of squad member is in place when
        // the lesson would come up.
        record().currentSquad = static_cast<int>(emberAtTable ? SquadMember::EMBER : SquadMember::BISCUIT);
        PlaceAt(29);
        EatMeal();
        if (emberAtTable) {
            ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
            EXPECT_TRUE(player()->Playing());
        } else {
            ASSERT_NO_FATAL_FAILURE(Leave(7));
            EXPECT_EQ(p()->lastPanelSelected, 1) << "the squad list opens";
            ASSERT_NO_FATAL_FAILURE(Leave(8));
            Seconds(1);
            EXPECT_EQ(player()->GetCurrentSquad(), SquadMember::EMBER);
            EXPECT_EQ(record().currentSquad, static_cast<int>(SquadMember::EMBER));
            EXPECT_TRUE(player()->Playing());
        }
        ForgetThePlayer();
    }
}

TEST_F(Lessons, MealFortyShowsTheBestiesAndRocky)
{
    Open();
    PlaceAt(39);
    EatMeal();
    ASSERT_NO_FATAL_FAILURE(Leave(23));
    EXPECT_TRUE(Shown(p()->bottomPanels[3])) << "the besties' list opens";
    // Step 24 follows from leaving step 23, with no further meal. It is looked at before it is
    // left, so the hand can be checked while it is still up.
    ASSERT_NO_FATAL_FAILURE(Shows(24));
    EXPECT_TRUE(Pointer()->ActiveSelf()) << "the hand points at Rocky";
    ASSERT_NO_FATAL_FAILURE(Leave(24));
    EXPECT_TRUE(player()->Playing());
    ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
}

TEST_F(Lessons, TheFirstMegaMealOfTheFirstRunOpensTheCloset)
{
    Open();
    // 0 means that no zone's story is told, so the dialogue after the win is shown and has to be
    // skipped before the lesson is waited for.
    record().lastStorrySeen = 0;
    PlaceAt(49);
    EatUntilMegaMealWon();
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, p()->megaMealPanel->Find("Card/CollectButton")));
    RunUntil([this] { return story()->Showing(); });
    story()->ChangeStage(true);
    ASSERT_NO_FATAL_FAILURE(Leave(12));
    EXPECT_TRUE(ui()->customizeCanvas->ActiveSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The closet has stopped game time; the overlay still comes up over it.
    ASSERT_NO_FATAL_FAILURE(Leave(13));
    EXPECT_TRUE(CustomizationScript::Instance->panels[1]->ActiveSelf()) << "the tab the line names opens";
    EXPECT_FALSE(CustomizationScript::Instance->panels[0]->ActiveSelf());
    EXPECT_FALSE(player()->Playing()) << "play stays paused while the closet is open";
    scene->RunSeconds(0.5f);
    EXPECT_FALSE(tutorial()->background->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, ui()->customizeCanvas->Find("TopBar/CloseButton")));
    EXPECT_TRUE(player()->Playing());
    ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
}

TEST_F(Lessons, NoClosetLessonAfterTheSecondLocationOrWhenTheWishIsDue)
{
    struct Case {
        const char* name;
        int meal;
        int ascendAfterMM;
    };
    for (const Case& c : { Case { "second location", 99, 8 }, Case { "the Wish is due", 49, 1 } }) {
        SCOPED_TRACE(c.name);
        Open();
        record().lastStorrySeen = 20;
        PlaceAt(c.meal);
        // A record that offers the Wish this early is repaired at start; the offer is read when the Mega Meal is won.
        record().ascendAfterMM = c.ascendAfterMM;
        EatUntilMegaMealWon();
        const bool wish = c.ascendAfterMM == 1;
        if (!wish) {
            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, p()->megaMealPanel->Find("Card/CollectButton")));
        }
        RunUntil([&] {
            AnswerStartPrompts();
            return wish ? tutorial()->ShownStep() != 0 : flow()->phase != 0 && player()->Playing();
        });
        // The first Wish offered is the Wish's lesson, not the closet's. Its line says
        // "Tap on the Wish button": the button is there, the hand points at it, the line
        // lies clear of it, and a tap beside it opens nothing; its tap opens the Wish panel.
        if (wish) {
            ASSERT_NO_FATAL_FAILURE(Shows(17));
            ASSERT_NE(TutorialsScript::Line(17).find("Wish button"), std::string_view::npos);
            ASSERT_NE(Control(17)->Find("Label"), nullptr) << "no Wish button on the lesson";
            EXPECT_EQ(Control(17)->Find("Label")->GetComponent<engine::Text>()->text(), "✨ WISH");
            const auto button = Control(17)->Rect().WorldRect();
            const auto hand = Pointer()->Rect().WorldRect();
            const auto line = tutorial()->tutText->gameObject().Parent()->Rect().WorldRect();
            EXPECT_TRUE(Pointer()->ActiveInHierarchy()) << "no hand points at the Wish button";
            EXPECT_NEAR(hand.center().x, button.center().x, 1);
            EXPECT_LT(std::abs(hand.center().y - button.center().y), button.height / 2 + hand.height) << "the hand is not at the button";
            EXPECT_TRUE(line.y >= button.y + button.height || line.y + line.height <= button.y) << "the line lies over the button";
            scene->Tap({ 100, 1700 });
            scene->RunSeconds(0.5f);
            EXPECT_FALSE(Shown(p()->ascendPanel)) << "a tap beside the button opened the Wish panel";
            ASSERT_NO_FATAL_FAILURE(Leave(17));
            scene->RunSeconds(0.5f);
            ASSERT_TRUE(Shown(p()->ascendPanel));
            EXPECT_NE(p()->ascendRewardText->text().find("Wish bonus 0%"), std::string::npos) << p()->ascendRewardText->text();
        }
        ASSERT_NO_FATAL_FAILURE(NoStepFor(2));
        ForgetThePlayer();
    }
}

// A Wish offered after the first one made opens its panel at once: the lesson was had.
TEST_F(Lessons, ALaterWishOfferHasNoLesson)
{
    Open();
    record().lastStorrySeen = 20;
    record().ascentionNumb = 1;
    record().ascensionBonus = 1.2f;
    PlaceAt(49);
    record().ascendAfterMM = 1;
    EatUntilMegaMealWon();
    RunUntil([&] {
        AnswerStartPrompts();
        return Shown(p()->ascendPanel) || tutorial()->ShownStep() != 0;
    });
    EXPECT_TRUE(Shown(p()->ascendPanel));
    EXPECT_EQ(tutorial()->ShownStep(), 0);
}

TEST_F(Lessons, TheFirstMegaMealFailureExplainsItsWayBackAndLaterOnesPlayOn)
{
    Open();
    PlaceAt(49);
    EatMeal();
    ASSERT_NO_FATAL_FAILURE(FailMegaMeal());
    ASSERT_NO_FATAL_FAILURE(Leave(14));
    // The failure count picks the lesson: at 1 steps 14 to 16 follow, at 2 step 19, and at 5 none.
    EXPECT_EQ(record().failedMegaMeal, 1);
    ASSERT_NO_FATAL_FAILURE(Leave(15));
    EXPECT_EQ(p()->lastPanelSelected, 0);
    ASSERT_NO_FATAL_FAILURE(Shows(16));
    EXPECT_TRUE(Pointer()->ActiveSelf()) << "the hand points at the Mega Meal button";
    ASSERT_NO_FATAL_FAILURE(Leave(16));
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(enemy()->mealNumb, 50);

    // The second failure points at the boosts; a saved count beyond two stays as it
    // is and play goes on at once.
    for (int saved : { 1, 5 }) {
        SCOPED_TRACE(saved);
        record().failedMegaMeal = saved;
        // A bottom list may still be open, as step 15 opens one. It is closed first, so the Mega
        // Meal button is tapped on the plain game screen.
        if (Shown(p()->exitBottomPanelsButton)) {
            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, p()->exitBottomPanelsButton));
        }
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, ui()->megaMealButton));
        ASSERT_NO_FATAL_FAILURE(FailMegaMeal());
        if (saved == 1) {
            ASSERT_NO_FATAL_FAILURE(Shows(19));
            EXPECT_EQ(record().failedMegaMeal, 2);
            EXPECT_TRUE(Pointer()->ActiveSelf()) << "the hand points at the boosts";
            ASSERT_NO_FATAL_FAILURE(Leave(19));
        } else {
            RunUntil([this] { return player()->Playing(); });
            EXPECT_EQ(record().failedMegaMeal, 5);
        }
        EXPECT_TRUE(player()->Playing());
        ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
    }
}

TEST_F(Lessons, MealTwentyGivesTheGoldBoostUnlessItIsRunning)
{
    for (bool running : { false, true }) {
        SCOPED_TRACE(running ? "gold boost running" : "no boost running");
        Open();
        // With jewls at 0 there is nothing to pay with, and the count staying at 0 after step 22
        // shows that the boost was free.
        record().jewls = 0;
        PlaceAt(19);
        if (running) {
            // The boost starts ahead of the meal that reaches 20, so it is already running when
            // the lesson would come up.
            player()->Boost(2);
            scene->Tick();
        }
        EatMeal();
        if (running) {
            ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
        } else {
            ASSERT_NO_FATAL_FAILURE(Leave(20));
            ASSERT_NO_FATAL_FAILURE(Leave(21));
            EXPECT_TRUE(Shown(p()->boostPanel)) << "the gold boost's panel opens";
            ASSERT_NO_FATAL_FAILURE(Leave(22));
            EXPECT_TRUE(player()->boostGoldActivated);
            EXPECT_FALSE(Shown(p()->boostPanel));
            EXPECT_EQ(record().jewls, 0) << "on the house";
            EXPECT_FALSE(scene->engine().Find("RewardedVideo")) << "and no video";
            EXPECT_TRUE(player()->Playing());
            ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
        }
        ForgetThePlayer();
    }
}

TEST_F(Lessons, TheFirstMealAfterTheFirstWishExplainsTheWishBonusAtEveryStartThere)
{
    Open();
    // One Wish made and back at meal 1: this brings step 18 and not the first-start step 1. With
    // lastStorrySeen at 1 the first zone counts as told, so no dialogue comes in between.
    record().ascentionNumb = 1;
    record().ascensionBonus = 1.2f;
    record().ascendAfterMM = 9;
    record().lastStorrySeen = 1;
    PlaceAt(1);
    ASSERT_NO_FATAL_FAILURE(Leave(18));
    EXPECT_TRUE(player()->Playing());
    ASSERT_NO_FATAL_FAILURE(NoStepFor(1));

    // Meal 1 has not been eaten, so the reopened save stands at the same meal and the step
    // returns. Eating it moves the count to 2, where the step stays away.
    Reopen();
    FinishStartUp();
    ASSERT_NO_FATAL_FAILURE(Shows(18)) << "again after a restart at that meal";
    EXPECT_FALSE(player()->Playing()) << "the start-up leaves play paused under the step";
    ASSERT_NO_FATAL_FAILURE(Leave(18));
    EatMeal();
    ASSERT_NO_FATAL_FAILURE(NoStepFor(1));
    EXPECT_EQ(record().mealNumb, 2);
}

// What a lesson says and what the screen shows agree: the line's card is solid and
// lies clear of the counters and bars (the first lesson, on every screen shape) and
// of the panel a control is on; a "tap anywhere" lesson shows no hand; the tab the
// lines call "the Pets button" says PETS and the bite's card is the cookie card; and
// "Buy your first pet" is not shown to a player who owns one.
TEST_F(Lessons, TheLinesAndTheScreenAgree)
{
    auto Overlaps = [](const engine::CanvasRect& a, const engine::CanvasRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto clearOfTheHud = [&](const char* when) {
        const auto line = tutorial()->tutText->gameObject().Parent()->Rect().WorldRect();
        for (const char* path : { "HUD/TopBar", "HUD/LocationName", "HUD/MealCounter", "HUD/BitePowerAndBPS", "HUD/HealthBar" })
            EXPECT_FALSE(Overlaps(line, Hud(path)->Rect().WorldRect())) << when << ": the line lies over " << path;
        EXPECT_EQ(tutorial()->tutText->gameObject().Parent()->GetComponent<engine::Image>()->color.a, 255) << when;
    };
    for (auto [width, height] : { std::pair { 1080, 1920 }, std::pair { 1080, 2400 }, std::pair { 1800, 1400 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        NewPlayer();
        ASSERT_NO_FATAL_FAILURE(Shows(1));
        Seconds(0.5f); // faded in
        EXPECT_NEAR(tutorial()->gameObject().alpha(), 1, 0.01f);
        clearOfTheHud("the first lesson");
        EXPECT_FALSE(Pointer()->ActiveSelf()) << "a hand on a tap-anywhere lesson";
        ForgetThePlayer();
    }
    engine::Screen::Reset();

    NewPlayer();
    ASSERT_NO_FATAL_FAILURE(Leave(1));
    TapMealUntil(4);
    player()->coins = 5;
    ASSERT_NO_FATAL_FAILURE(Shows(2));
    ASSERT_NE(TutorialsScript::Line(2).find("the Pets button"), std::string_view::npos);
    EXPECT_EQ(Control(2)->Find("Label")->GetComponent<engine::Text>()->text(), "PETS");
    ASSERT_NO_FATAL_FAILURE(Leave(2));
    ASSERT_NO_FATAL_FAILURE(Shows(3));
    ASSERT_NE(TutorialsScript::Line(3).find("The cookie card"), std::string_view::npos);
    EXPECT_EQ(ui()->upgradeButtonsScripts[0]->petImage->emoji, "🍪");
    clearOfTheHud("the bite's lesson");

    // The boost panel's lesson keeps its line off the panel and its title.
    ForgetThePlayer();
    Open();
    record().jewls = 0;
    PlaceAt(19);
    EatMeal();
    ASSERT_NO_FATAL_FAILURE(Leave(20));
    ASSERT_NO_FATAL_FAILURE(Leave(21));
    ASSERT_NO_FATAL_FAILURE(Shows(22));
    const auto line = tutorial()->tutText->gameObject().Parent()->Rect().WorldRect();
    EXPECT_FALSE(Overlaps(line, p()->boostPanel->Find("Card")->Rect().WorldRect())) << "the line lies over the boost panel";
    clearOfTheHud("the boost panel's lesson");

    // A pet bought before the pets' lesson: the lesson goes to its closing line.
    ForgetThePlayer();
    Open();
    PlaceAt(9);
    EatMeal();
    ASSERT_NO_FATAL_FAILURE(Leave(9));
    player()->coins = 1000;
    player()->UpgradeDPSDamage(0);
    ASSERT_GT(record().petsLevels[0], 0);
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, p()->alienPanel->Find("Card/CollectButton")));
    player()->coins = 100;
    ASSERT_NO_FATAL_FAILURE(Shows(6));
    for (int i = 0; i < 120; ++i) {
        scene->Tick();
        EXPECT_NE(tutorial()->ShownStep(), 5) << "\"Buy your first pet\" with a pet owned";
        EXPECT_NE(tutorial()->ShownStep(), 4);
    }
}

} // namespace
