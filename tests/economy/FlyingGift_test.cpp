#include "economy/HeardGame.h"

#include "engine/Animator.h"
#include "platform/BuiltInAdService.h"

#include <set>
#include <string>

namespace {

// The flying gift as a player meets it: it comes over the scene, the finger taps it,
// its panel's buttons collect it or start the built-in video, and its Koins and
// Jewels fly to the counters.
class FlyingGift : public HeardGame {
protected:
    // The tests step to either side of this value: 179 seconds must bring nothing, 180.5 must
    // bring the gift.
    static constexpr float SpawnSeconds = 180;

    // The clock's millisecond, which picks the gift's kind.
    static void Millisecond(int ms)
    {
        // The milliseconds are added to StartDate, so ms is the clock's millisecond only while
        // StartDate falls on a whole second. Call it before the gift appears, since the kind is
        // drawn then.
        engine::Clock::Fix({ StartDate.ticks + ms * engine::DateTime::TicksPerMillisecond, engine::DateTime::Kind::Local });
    }
    // Plays until just past the spawn clock's three minutes.
    void UntilTheClockRunsOut() { Seconds(SpawnSeconds + 0.5f); }

    // Looked up by path at each call rather than kept, because PlayAt closes and reopens the game
    // between cases.
    engine::GameObject& Gift() { return Find("Gameplay/FlyingGift/Gift"); }
    engine::GameObject& Mark() { return Find("Gameplay/FlyingGift/Gift/ExclamationMark"); }
    bool PanelOpen() { return panels()->alienPanel->ActiveSelf(); }
    void TapPanel(const std::string& button) { Tap("Panels/AlienPanel/Card/" + button); }
    std::string PanelAmount() { return panels()->alienAmountText->text(); }
};

// A gift depends on both the meal and the Wishes: meals 5 and 9 of the first run get none, while
// meal 3 after one Wish does.
TEST_F(FlyingGift, TheSpawnClockSendsAGiftEveryThreeMinutesExceptInTheFirstNineMealsOfTheFirstRun)
{
    struct Case {
        const char* what;
        int meal;
        int wishes;
        bool gift;
    };
    const Case cases[] = {
        { "first run, meal 5", 5, 0, false },
        { "first run, meal 9", 9, 0, false },
        { "first run, meal 12", 12, 0, true },
        { "after a Wish, meal 3", 3, 1, true },
    };
    for (const auto& c : cases) {
        PlayAt(c.meal, c.wishes);
        // One second short of the period, so even the cases that expect a gift must show none yet.
        // The next 1.5 seconds bring the clock to 180.5.
        Seconds(SpawnSeconds - 1);
        EXPECT_FALSE(player()->alienInPlay) << c.what;
        EXPECT_FALSE(Gift().ActiveInHierarchy()) << c.what;
        Seconds(1.5f);
        EXPECT_EQ(player()->alienInPlay, c.gift) << c.what;
        EXPECT_EQ(Gift().ActiveInHierarchy(), c.gift) << c.what;
        EXPECT_EQ(Played("giftAriwinngFront"), c.gift ? 1 : 0) << c.what;
    }

    // The attempt that found no gift set the clock again: the next one comes three minutes later.
    PlayAt(5);
    UntilTheClockRunsOut();
    ASSERT_FALSE(player()->alienInPlay);
    // Writing the meal straight into the record avoids a restart, which would start the clock
    // afresh. The failed attempt left about half a second on it: 0.5 + 178.5 = 179 is still too
    // early, and 1.5 more make 180.5.
    record().mealNumb = 11;
    Seconds(SpawnSeconds - 1.5f);
    EXPECT_FALSE(player()->alienInPlay);
    Seconds(1.5f);
    EXPECT_TRUE(player()->alienInPlay);
}

TEST_F(FlyingGift, TheClockStandsStillWhileThePlayerIsInAPanelAndAnOpenListCloses)
{
    PlayAt(20);
    scene->Tap(Find("HUD/SettingsButton"));
    ASSERT_FALSE(player()->Playing());
    // 190 seconds exceed a whole spawn period, so a clock that kept running behind the panel would
    // have sent a gift here.
    Seconds(SpawnSeconds + 10);
    EXPECT_FALSE(player()->alienInPlay);
    scene->Tap(Find("Panels/SettingsPanel/Card/CloseButton"));
    ASSERT_TRUE(player()->Playing());

    // The upgrade list covers the table; the arriving gift puts it away.
    scene->Tap(Find("HUD/BottomMenu/Tabs/Tab0"));
    ASSERT_EQ(panels()->lastPanelSelected, 0);
    UntilTheClockRunsOut();
    EXPECT_TRUE(player()->alienInPlay);
    // The selected tab was 0 while the list was open; 4 is what it reads once the list is closed,
    // which the inactive Body confirms.
    EXPECT_EQ(panels()->lastPanelSelected, 4);
    EXPECT_FALSE(Find("HUD/BottomMenu/Body").ActiveSelf());
}

TEST_F(FlyingGift, TheClocksMillisecondPicksTheKindAndTheMealsDropTheKoins)
{
    // Meal 49 drops 17 Koins, meal 110 drops 136: ten times that is 1.36 thousand, shown as 1K.
    // A few Jewels (amount 0 here) are drawn: some whole number from 10 to 24.
    struct Case {
        int meal;
        int ms;
        int kind;
        float amount;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        { 49, 0, 1, 51, 0, "51 Koins" },
        { 49, 199, 1, 51, 0, "51 Koins" },
        { 49, 200, 2, 170, 0, "170 Koins" },
        { 49, 849, 2, 170, 0, "170 Koins" },
        { 49, 850, 3, 0, 0, "" },
        { 49, 989, 3, 0, 0, "" },
        { 49, 990, 4, 50, 0, "50 Jewels" },
        { 49, 999, 4, 50, 0, "50 Jewels" },
        { 110, 500, 2, 1.36f, 1, "1K Koins" },
        { 110, 100, 1, 408, 0, "408 Koins" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.meal) + " at " + std::to_string(c.ms));
        PlayAt(c.meal);
        Millisecond(c.ms);
        UntilTheClockRunsOut();
        ASSERT_TRUE(player()->alienInPlay);
        EXPECT_EQ(player()->GetAlienRewardNumb(), c.kind);
        const bool drawn = c.amount == 0;
        if (drawn) {
            EXPECT_TRUE(player()->amountGift >= 10 && player()->amountGift <= 24) << player()->amountGift;
        } else {
            EXPECT_FLOAT_EQ(player()->amountGift, c.amount);
        }
        EXPECT_EQ(player()->amountGiftDecimals, c.decimals);

        scene->Tap(Gift());
        ASSERT_TRUE(PanelOpen());
        EXPECT_FALSE(player()->Playing());
        EXPECT_EQ(PanelAmount(), drawn ? std::to_string(static_cast<int>(player()->amountGift)) + " Jewels" : c.text);
        EXPECT_EQ(panels()->alienCollectButton->ActiveSelf(), c.kind == 1);
    }
}

TEST_F(FlyingGift, AFewJewelsAreTenToTwentyFour)
{
    for (int round = 0; round < 6; ++round) {
        PlayAt(49);
        // Steps through 850, 875, 900, 925, 950 and 975, which all fall to kind 3.
        Millisecond(850 + 25 * round);
        UntilTheClockRunsOut();
        ASSERT_TRUE(player()->alienInPlay);
        EXPECT_EQ(player()->GetAlienRewardNumb(), 3);
        EXPECT_GE(player()->amountGift, 10);
        EXPECT_LE(player()->amountGift, 24);
        // The round trip through int changes a fractional value, so equality proves that a whole
        // number of Jewels was drawn.
        EXPECT_EQ(player()->amountGift, static_cast<float>(static_cast<int>(player()->amountGift)));
        EXPECT_EQ(player()->amountGiftDecimals, 0);
    }
}

// Over many gifts every number from 10 to 24 comes up, both ends included, and
// nothing outside them: one gift after another, each left to fly off.
TEST_F(FlyingGift, AFewJewelsReachBothEndsOfTheirRange)
{
    PlayAt(49);
    Millisecond(900);
    std::set<int> seen;
    for (int gift = 0; gift < 300 && seen.size() < 15; ++gift) {
        player()->alienNextAppearingTimer = 0.01f; // the three minutes between gifts, skipped
        scene->Tick(2);
        ASSERT_TRUE(player()->alienInPlay);
        ASSERT_EQ(player()->GetAlienRewardNumb(), 3);
        const float amount = player()->amountGift;
        ASSERT_EQ(amount, static_cast<float>(static_cast<int>(amount)));
        seen.insert(static_cast<int>(amount));
        player()->alienTimer = 0.01f; // its nineteen seconds, skipped: it flies off
        scene->Tick(2);
        ASSERT_FALSE(player()->alienInPlay);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 24);
    EXPECT_EQ(seen.size(), 15u) << "every number from 10 to 24";
}

// While a Mega Meal is fought the spawn clock stands still, however long the fight;
// it runs on once the fight is over.
TEST_F(FlyingGift, TheSpawnClockStandsStillDuringAMegaMeal)
{
    PlayAt(49);
    EatMeal(); // meal 49: the Mega Meal comes next
    Seconds(3);
    ASSERT_TRUE(enemy()->IsBoos()) << "no Mega Meal began";
    player()->alienNextAppearingTimer = 5;
    Seconds(20); // within the fight's 30 seconds, with nothing biting
    ASSERT_TRUE(enemy()->IsBoos());
    ASSERT_TRUE(player()->Playing()) << "a paused game would stop the clock anyway";
    EXPECT_FALSE(player()->alienInPlay);
    EXPECT_FLOAT_EQ(player()->alienNextAppearingTimer, 5);
}

TEST_F(FlyingGift, TheFirstGiftAtTheTenthMealHoldsSixtyKoinsAndIsCollected)
{
    PlayAt(9);
    Millisecond(995); // whatever the clock would give
    // Finishing meal 9 brings the gift at once, without waiting for the spawn clock. Millisecond
    // 995 would otherwise pick kind 4, so kind 1 shows that this first gift ignores the clock.
    EatMeal();
    ASSERT_EQ(record().mealNumb, 10);
    ASSERT_TRUE(player()->alienInPlay);
    EXPECT_EQ(player()->GetAlienRewardNumb(), 1);
    Seconds(3); // the meal's own Koins land

    // Read only after the meal's payment has landed; otherwise that payment would be counted as
    // part of the gift's 60.
    const float before = record().coins;
    scene->Tap(Gift());
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(PanelAmount(), "60 Koins");
    EXPECT_EQ(panels()->alienAnimPanel->CurrentStateName(), "First");
    // One opening is reported to both analytics services, each under its own event name.
    EXPECT_EQ(Events("engine", "Gift_Opened"), 1);
    EXPECT_EQ(Events("second", "Alien_Ship_Opened"), 1);
    Seconds(1);
    EXPECT_EQ(Played("giftRevealrd"), 1);

    TapPanel("CollectButton");
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(player()->Playing());
    EXPECT_FALSE(player()->alienInPlay);
    EXPECT_EQ(Played("claimCoins"), 1);
    EXPECT_EQ(Played("giftGoingAway"), 1);
    EXPECT_EQ(Events("engine", "Gift_Collected"), 1);
    EXPECT_EQ(Events("second", "Alien_Ship_Collected"), 1);
    Seconds(4);
    EXPECT_FLOAT_EQ(record().coins, before + 60);
    EXPECT_FALSE(Gift().ActiveInHierarchy()) << "the claimed gift flies off";

    // Nothing is left to collect.
    TapPanel("CollectButton");
    // Waits as long as after the first collection, so a second payment would have had time to
    // reach the record.
    Seconds(4);
    EXPECT_FLOAT_EQ(record().coins, before + 60);
}

TEST_F(FlyingGift, TappedWithThreeSecondsLeftAndClosedItFliesOnForThoseSeconds)
{
    PlayAt(30);
    Millisecond(500);
    UntilTheClockRunsOut(); // 18.5 seconds left
    ASSERT_TRUE(player()->alienInPlay);
    Seconds(13);
    EXPECT_FALSE(Mark().ActiveSelf()) << "5.5 seconds left";
    Seconds(1);
    EXPECT_TRUE(Mark().ActiveSelf()) << "4.5 seconds left";
    // 4.5 - 1.5 leaves the gift 3 seconds, the figure the rest of the test relies on.
    Seconds(1.5f);

    scene->Tap(Gift());
    ASSERT_TRUE(PanelOpen());
    // Ten seconds is far more than the 3 that remain, so the gift survives only if its time stops
    // while the panel is open.
    Seconds(10);
    EXPECT_TRUE(player()->alienInPlay) << "no gift time passes behind its panel";
    TapPanel("CloseButton");
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(player()->Playing());

    // Opened again: no first-opening animation and no second report.
    scene->Tap(Gift());
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(panels()->alienAnimPanel->CurrentStateName(), "Opened");
    EXPECT_EQ(Events("engine", "Gift_Opened"), 1);
    TapPanel("CloseButton");

    // 3 - 2.7 leaves 0.3 seconds, so the gift is still there; the following 0.4 take it past the
    // end.
    Seconds(2.7f);
    EXPECT_TRUE(player()->alienInPlay);
    EXPECT_EQ(Played("giftGoingAway"), 0);
    Seconds(0.4f);
    EXPECT_FALSE(player()->alienInPlay) << "flown away";
    EXPECT_FALSE(Mark().ActiveSelf());
    EXPECT_EQ(Played("giftGoingAway"), 1);
    // The gift leaves play before its object is switched off, so the object is checked after
    // another second for the departure.
    Seconds(1);
    EXPECT_FALSE(Gift().ActiveInHierarchy());
    EXPECT_FALSE(PanelOpen());
}

TEST_F(FlyingGift, TheLargerGiftsArePaidOnlyForAVideoWatchedToTheEnd)
{
    // Meal 49 drops 17 Koins: the large bag holds 170.
    struct Case {
        const char* what;
        int ms;
        bool watched;
        float koins;
        int jewels; // 0: the amount drawn
    };
    const Case cases[] = {
        { "a large Koin bag", 500, true, 170, 0 },
        { "a pile of Jewels", 995, true, 0, 50 },
        { "a few Jewels", 900, true, 0, -1 },
        { "a pile of Jewels, video closed early", 995, false, 0, 0 },
        { "a large Koin bag, video closed early", 500, false, 0, 0 },
    };
    for (const auto& c : cases) {
        PlayAt(49);
        Millisecond(c.ms);
        UntilTheClockRunsOut();
        ASSERT_TRUE(player()->alienInPlay) << c.what;
        // Balances carry over from one case to the next, so the payment is measured as a
        // difference from here.
        const float koins = record().coins;
        const int jewels = record().jewls;
        // A negative entry stands for the amount drawn at random when the gift came. It is read
        // now, before the claim can change it.
        const int expectedJewels = c.jewels < 0 ? static_cast<int>(player()->amountGift) : c.jewels;
        analytics->events.clear();

        scene->Tap(Gift());
        TapPanel("VideoButton");
        Seconds(0.5f);
        // The video lies outside the GameScene root, which the fixture's own Find puts before each
        // path, so the engine is searched directly.
        auto* video = scene->engine().Find("RewardedVideo");
        ASSERT_NE(video, nullptr) << c.what;
        // Unwatched cases press Close after only the half second above; watched ones first let the
        // full length pass.
        if (c.watched)
            Seconds(BuiltInAdService::VideoSeconds + 0.5f);
        scene->Tap(*video->Find("CloseButton"));
        Seconds(6);

        EXPECT_FLOAT_EQ(record().coins, koins + c.koins) << c.what;
        EXPECT_EQ(record().jewls, jewels + expectedJewels) << c.what;
        EXPECT_EQ(Events("engine", "Gift_Reward_Video_Watched"), c.watched ? 1 : 0) << c.what;
        EXPECT_EQ(Events("second", "Alien_Ship_Reward_Video_Watched"), c.watched ? 1 : 0) << c.what;
        // Gift_Collected belongs to the free collection; a gift claimed by video is reported under
        // the video event alone.
        EXPECT_EQ(Events("engine", "Gift_Collected"), 0) << c.what;
        // Claimed, the gift is gone and play goes on; unclaimed, its panel waits for another try.
        EXPECT_EQ(player()->alienInPlay, !c.watched) << c.what;
        EXPECT_EQ(PanelOpen(), !c.watched) << c.what;
        EXPECT_EQ(player()->Playing(), c.watched) << c.what;
        // Jewels are shown in two places, and both must agree with the record whether or not
        // anything was paid.
        EXPECT_EQ(ui()->jewelsNumbBestiesPanel->text(), std::to_string(record().jewls)) << c.what;
        EXPECT_EQ(ui()->jewlsNumbText->text(), std::to_string(record().jewls)) << c.what;
    }
}

} // namespace
