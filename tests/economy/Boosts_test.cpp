#include "core/FlowFixture.h"
#include "core/TapOnScreen.h"

#include "core/save/SaveFile.h"
#include "economy/BoostButtonScript.h"
#include "economy/SquadButtonScript.h"
#include "engine/ParticleSystem.h"
#include "engine/BoxCollider.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/AudioDevice.h"
#include "services/AdManager.h"
#include "services/InsightManager.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingPush.h"
#include "platform/BuiltInAdService.h"
#include "platform/ScriptedAdService.h"
#include "ui/UpgradeButtonScript.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// DateTime counts in ticks, so spans handed to Clock::Advance and Reopen are built from these two,
// as in 10 * Minute.
constexpr std::int64_t Second = engine::DateTime::TicksPerSecond;
constexpr std::int64_t Minute = 60 * Second;

// A player past the first start, with a scripted ad service and a network, who
// works the boosts through the HUD's buttons and the boost panel.
class Boosts : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        // The network is up before Begin, so the game already starts with it.
        engine::Platform::SetNetworkReachable(true);
        Begin();
        UseScriptedAds();
    }
    void TearDown() override
    {
        // The network setting and the time scale are static and outlive the scene. They are put
        // back here because a test that stops early, for instance with a panel or a video open,
        // would hand its paused time to the next one.
        engine::Platform::SetNetworkReachable(std::nullopt);
        engine::Time::SetTimeScale(1);
        FlowFixture::TearDown();
    }
    void UseScriptedAds()
    {
        auto scripted = std::make_unique<ScriptedAdService>();
        // The raw pointer is taken before the move. AdManager owns the service, so `ads` is valid
        // only as long as that service is installed.
        ads = scripted.get();
        AdManager::Instance->SetService(std::move(scripted));
        AdManager::Instance->Initialize();
        ads->available = true;
    }

    // The slot is the index shared by the buttons, the record's boost lists and the particles: 0
    // helpers, 1 BPS, 2 gold.
    BoostButtonScript& Button(int slot) { return *player()->boostButtonsScripts[static_cast<std::size_t>(slot)]; }
    bool Running(int slot) { return record().boostsActivated[static_cast<std::size_t>(slot)]; }
    // The HUD's boost button, as a finger taps it.
    void TapBoostButton(int slot)
    {
        auto* button = Button(slot).btn;
        ASSERT_NE(button, nullptr);
        // A fatal failure inside TapOnScreen returns only from that function; the wrapper makes
        // this helper stop as well.
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &button->gameObject()));
    }
    void TapInPanel(const char* path)
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, p()->boostPanel->Find(path)));
    }
    void BuyWithJewels(int slot)
    {
        TapBoostButton(slot);
        TapInPanel("Card/BuyButton");
    }
    // Opens the boost's panel and watches its video; `toTheEnd` false closes it early.
    void WatchVideo(int slot, bool toTheEnd)
    {
        TapBoostButton(slot);
        TapInPanel("Card/VideoButton");
        // Checked before Finish, so a tap that opened no video is reported here and not as a
        // missing boost later.
        ASSERT_TRUE(ads->showing) << "no video for boost " << slot;
        Seconds(1); // the video plays with the game clock stopped
        ads->Finish(toTheEnd);
        // Gives the game a moment to act on the result. A boost started this way has therefore
        // already used about 0.1 s when the helper returns.
        Seconds(0.1f);
    }
    // Accepts a null pointer and calls it not shown, so a missing object fails an expectation and
    // does not crash the test.
    static bool Shows(engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    std::string RemainingText(int slot) { return Button(slot).remainingNumberText->text(); }

    ScriptedAdService* ads = nullptr;
};

TEST_F(Boosts, JewelsStartABoostAndThePriceRisesUntilTheCooldownHasPassed)
{
    auto analytics = std::make_shared<RecordingAnalytics>();
    InsightManager::Instance->SetServices(analytics, analytics, std::make_unique<RecordingPush>());
    InsightManager::Instance->instatiated = true;
    auto& sounds = engine::RecordingAudioDevice::Default();
    sounds.Clear();
    // Collects the amounts in the order they were recorded, so {25, 50} checks the sequence of the
    // purchases and not just their sum. The filter on the service name is needed because one
    // recorder receives the events of both services.
    auto spent = [&analytics] {
        std::vector<std::int64_t> amounts;
        for (const auto& e : analytics->events)
            if (e.service == "engine" && e.name == "Jewels_Spent")
                amounts.push_back(e.parameters.at("Jewels"));
        return amounts;
    };
    record().jewls = 200;
    // Writing the record does not by itself change the counters on screen, so they are brought up
    // to the new balance here.
    ui()->UpdateJewls(record().jewls, record().jewls, false);
    TapBoostButton(2);
    ASSERT_TRUE(Shown(p()->boostPanel));
    EXPECT_EQ(p()->boostPriceText->text(), "25");
    EXPECT_EQ(ui()->jewelsNumbBoostPanel->text(), "200");
    EXPECT_FALSE(player()->Playing());

    TapInPanel("Card/BuyButton");
    EXPECT_FALSE(Shown(p()->boostPanel));
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(record().jewls, 175);
    EXPECT_EQ(ui()->jewlsNumbText->text(), "175");
    EXPECT_EQ(ui()->jewelsNumbBoostPanel->text(), "175");
    // Each purchase raises the price by 25, so the one just made at 25 leaves 50 for the next.
    EXPECT_EQ(record().boostCosts[2], 50);
    EXPECT_EQ(spent(), (std::vector<std::int64_t> { 25 }));
    EXPECT_EQ(sounds.PlayCount("boostActivation"), 1);
    EXPECT_TRUE(Running(2));
    EXPECT_FLOAT_EQ(enemy()->goldMultiplier, 2);
    // The running look: no button to tap, the outline, the time left, the particles.
    EXPECT_FALSE(Shows(&Button(2).btn->gameObject()));
    EXPECT_TRUE(Shows(Button(2).inUseOutline));
    EXPECT_TRUE(Shows(player()->boostParticles[2]));
    EXPECT_EQ(Button(2).boostNameActive->text(), Button(2).boostName->text());
    Seconds(0.5f);
    // Half a second into 900 s leaves 899.5, which is shown as 14 minutes and 59 whole seconds.
    EXPECT_EQ(RemainingText(2), "14 : 59");

    // A meal eaten now pays twice its drop.
    Seconds(3); // the last meal's coins have landed
    // GetGoldEarning gives the drop without the boost, so the record must grow by twice this
    // number. Both balances are compared by their mantissa, which works while the coins are too
    // few to change the exponent.
    const float drop = enemy()->GetGoldEarning()[0];
    const float before = record().coins;
    EatMeal();
    Seconds(4);
    EXPECT_NEAR(record().coins - before, 2 * drop, 0.01f);

    // The end, 15 minutes on: the cooldown starts and the price stays up.
    Seconds(896);
    // With the 7.5 s run before it, this takes the game time past the boost's 900 s.
    EXPECT_FALSE(Running(2));
    EXPECT_FLOAT_EQ(enemy()->goldMultiplier, 1);
    EXPECT_TRUE(Shows(&Button(2).btn->gameObject()));
    EXPECT_FALSE(Shows(player()->boostParticles[2]));
    const auto ended = record().boostsCooldownsStarts[2];
    // The boost ended some game seconds ago, yet its stamp still equals Now(), because Seconds
    // does not move the wall clock.
    EXPECT_EQ(ended, Now());

    // During the cooldown the video rests and Jewels pay the risen price.
    engine::Clock::Advance(10 * Minute);
    // Ten of the fifteen minutes have passed, so the cooldown still holds.
    TapBoostButton(2);
    EXPECT_FALSE(Shows(p()->boostVideoButton));
    EXPECT_TRUE(Shows(&p()->boostCountdownText->gameObject()));
    EXPECT_EQ(p()->boostPriceText->text(), "50");
    TapInPanel("Card/BuyButton");
    // 175 - 50 = 125, and the price goes on from 50 to 75.
    EXPECT_EQ(record().jewls, 125);
    EXPECT_EQ(record().boostCosts[2], 75);
    EXPECT_EQ(spent(), (std::vector<std::int64_t> { 25, 50 }));

    // Fifteen minutes after the last end the price is back at its start.
    Seconds(901);
    // The second boost has just run out and started a new cooldown, so the fifteen minutes count
    // from that end and not from the first one.
    engine::Clock::Advance(15 * Minute);
    TapBoostButton(2);
    EXPECT_TRUE(Shows(p()->boostVideoButton));
    // Opening the panel is what brings the price back, which is why the record is read after the
    // tap.
    EXPECT_EQ(record().boostCosts[2], 25);
    EXPECT_EQ(p()->boostPriceText->text(), "25");
}

TEST_F(Boosts, TooFewJewelsStartNothing)
{
    struct Case {
        int jewels;
        int price;
        bool starts;
    };
    // The cases lie just below and exactly on the price. The last one needs its raised price to
    // survive the opening of the panel: if it fell back to 25, 49 Jewels would be enough.
    const Case cases[] = { { 24, 25, false }, { 0, 25, false }, { 25, 25, true }, { 49, 50, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jewels);
        record().jewls = c.jewels;
        record().boostCosts[0] = c.price;
        record().boostsCooldownsStarts[0] = Now(); // a running cooldown keeps the price
        TapBoostButton(0);
        TapInPanel("Card/BuyButton");
        EXPECT_EQ(Running(0), c.starts);
        EXPECT_EQ(Shown(p()->boostPanel), !c.starts) << "the panel stays open when nothing is bought";
        EXPECT_EQ(record().jewls, c.starts ? c.jewels - c.price : c.jewels);
        EXPECT_EQ(record().boostCosts[0], c.starts ? c.price + 25 : c.price);
        // A refused purchase leaves the panel open and the game paused, so it has to be closed
        // before time can pass and the next case can tap the HUD.
        if (Shown(p()->boostPanel))
            TapInPanel("Card/CloseButton");
        Seconds(36); // a started boost ends
        ASSERT_FALSE(Running(0));
    }
}

TEST_F(Boosts, APriceTheGameCannotHaveSetStartsAgainAtTwentyFive)
{
    // A price starts at 25 and grows from there, so each of these is out of reach: negative, zero,
    // one below the start, and the largest int, which could not take another 25 without
    // overflowing.
    for (int bad : { -100, 0, 24, std::numeric_limits<int>::max() }) {
        SCOPED_TRACE(bad);
        record().jewls = 30;
        record().boostCosts[1] = bad;
        // A running cooldown would keep a valid price, so the return to 25 can only come from the
        // repair and not from an expired cooldown.
        record().boostsCooldownsStarts[1] = Now();
        TapBoostButton(1);
        TapInPanel("Card/BuyButton");
        EXPECT_EQ(record().jewls, 5) << "a repaired price of 25 is paid";
        EXPECT_EQ(record().boostCosts[1], 50);
        // The BPS boost lasts 300 s; one more makes sure it has ended before the next bad price.
        Seconds(301);
        ASSERT_FALSE(Running(1));
    }
}

TEST_F(Boosts, AWatchedVideoStartsTheBoostForFreeAndAVideoClosedEarlyNothing)
{
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const int jewels = record().jewls;
        WatchVideo(slot, false);
        // The rewards of the three boosts follow each other from 3, so slot 1 is reward 4. It is
        // set when the video is asked for and says nothing about whether it was earned.
        EXPECT_EQ(player()->currentReward, static_cast<RewardType>(slot + 3));
        EXPECT_FALSE(Running(slot));
        EXPECT_TRUE(Shown(p()->boostPanel)) << "the panel waits for another try";
        EXPECT_TRUE(Shows(&Button(slot).btn->gameObject()));

        ads->available = true;
        TapInPanel("Card/VideoButton");
        Seconds(1);
        ads->Finish(true);
        Seconds(0.1f);
        EXPECT_TRUE(Running(slot));
        EXPECT_FALSE(Shown(p()->boostPanel));
        EXPECT_TRUE(player()->Playing());
        EXPECT_EQ(record().jewls, jewels);
        // The price rises with purchases only: a boost from a video leaves it at 25.
        EXPECT_EQ(record().boostCosts[static_cast<std::size_t>(slot)], 25);
        ads->available = true;
    }
}

// The desktop's own video, watched or skipped as a player does.
TEST_F(Boosts, TheBuiltInVideoStartsABoostOnlyWhenWatchedToTheEnd)
{
    auto builtIn = std::make_unique<BuiltInAdService>(AdManager::Instance->gameObject());
    // AdManager takes ownership below; this pointer is kept to ask the service whether its video
    // has loaded.
    auto* service = builtIn.get();
    AdManager::Instance->SetService(std::move(builtIn));
    AdManager::Instance->Initialize();
    Seconds(BuiltInAdService::LoadSeconds + 0.1f);
    ASSERT_TRUE(service->IsRewardedVideoAvailable());
    // Closing early comes first on purpose: it leaves the panel open, so the second round finds it
    // there and taps the HUD's button no more.
    for (bool toTheEnd : { false, true }) {
        SCOPED_TRACE(toTheEnd);
        if (!Shown(p()->boostPanel))
            TapBoostButton(1);
        TapInPanel("Card/VideoButton");
        RunUntil([this] { return scene->engine().Find("RewardedVideo") != nullptr; });
        // The video stops game time, but Seconds keeps running frames, so the video plays on while
        // the boost's timer stands still.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        const float before = player()->bpsBoostTimer;
        Seconds(toTheEnd ? BuiltInAdService::VideoSeconds + 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(player()->bpsBoostTimer, before) << "no boost time passes while the video plays";
        // The same button ends both rounds; how long the video has played decides whether the
        // boost is earned.
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("RewardedVideo/CloseButton")));
        EXPECT_EQ(Running(1), toTheEnd);
        EXPECT_EQ(Shown(p()->boostPanel), !toTheEnd);
        EXPECT_FALSE(player()->inAds);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        Seconds(BuiltInAdService::LoadSeconds + 0.1f); // the next video loads
    }
    EXPECT_TRUE(player()->Playing());
}

TEST_F(Boosts, TheBpsBoostDoublesTheTotalForFiveMinutes)
{
    // Pets that eat slowly enough never reach the Mega Meal, whose panel would stop the clock.
    record().petsLevels[0] = 2;
    // The pet's level goes through a restart so that start-up works out its BPS. That is a new
    // session, so the scripted ads are installed again afterwards.
    Reopen();
    FinishStartUp();
    UseScriptedAds();
    const float single = player()->petsDPSTotal;
    const float pet = player()->petDPS[0];
    ASSERT_GT(single, 0);
    // The aura's state is remembered and compared later, so the test depends on the change and not
    // on which state means what.
    const bool auraBefore = ui()->favoritePetAura->ActiveSelf();

    WatchVideo(1, true);
    EXPECT_EQ(player()->petsBoostBonus, 2);
    EXPECT_FLOAT_EQ(player()->petDPS[0], 2 * pet);
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, 2 * single);
    EXPECT_EQ(ui()->dpsDmgTotalText->text(), ui()->FormatNumbers(player()->petsDPSTotal, player()->petsDPSTotalDecimals));
    EXPECT_NE(ui()->favoritePetAura->ActiveSelf(), auraBefore);
    EXPECT_EQ(RemainingText(1), "04 : 59");
    Seconds(54.5f);
    // About 0.1 + 54.5 s of the 300 are gone, which leaves 245.4, shown as 4 minutes and 5
    // seconds.
    EXPECT_EQ(RemainingText(1), "04 : 05");

    // 54.5 + 245.5 makes the full 300 s, and the moment spent in WatchVideo takes it just past the
    // end.
    Seconds(245.5f);
    EXPECT_FALSE(Running(1));
    EXPECT_EQ(player()->petsBoostBonus, 1);
    EXPECT_FLOAT_EQ(player()->petDPS[0], pet);
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, single);
    EXPECT_EQ(ui()->dpsDmgTotalText->text(), ui()->FormatNumbers(single, player()->petsDPSTotalDecimals));
    EXPECT_EQ(ui()->favoritePetAura->ActiveSelf(), auraBefore);
    // The timer is filled up again at the end, ready for the next start.
    EXPECT_FLOAT_EQ(player()->bpsBoostTimer, 300);
}

// The favourite pet's aura shows exactly while BPS is doubled, whichever way the
// boost starts, ends or comes back, and a second start while it runs (a video the
// ad network reports as watched once more) leaves it shown.
TEST_F(Boosts, TheFavouritePetsAuraShowsExactlyWhileTheBpsBoostRuns)
{
    record().petsLevels[0] = 2;
    record().jewls = 100;
    Reopen();
    FinishStartUp();
    UseScriptedAds();
    auto aura = [this] { return ui()->favoritePetAura->ActiveSelf(); };
    const float single = player()->petsDPSTotal;
    ASSERT_FALSE(aura());

    WatchVideo(1, true);
    ASSERT_TRUE(player()->boostBPSActivated);
    EXPECT_TRUE(aura());
    Seconds(10);
    // The HUD's button is hidden while the boost runs, so the second video is opened directly on
    // the service.
    ads->Open();
    ads->Finish(true);
    Seconds(0.1f);
    EXPECT_TRUE(player()->boostBPSActivated);
    EXPECT_TRUE(aura()) << "a second start while running";
    // Still twice the single rate: a second start must not double an already doubled total.
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, 2 * single);

    // A full length from here ends the boost, even if the second start filled its timer up again.
    Seconds(300);
    ASSERT_FALSE(player()->boostBPSActivated);
    EXPECT_FALSE(aura()) << "after the boost's end";

    BuyWithJewels(1);
    ASSERT_TRUE(player()->boostBPSActivated);
    EXPECT_TRUE(aura());
    Seconds(5);
    // The boost has about 295 s left and the game is closed for 30, so it must come back with
    // roughly 265. The 300 s further down then outlast it.
    Reopen(30 * Second);
    FinishStartUp();
    ASSERT_TRUE(player()->boostBPSActivated);
    EXPECT_TRUE(aura()) << "a restart with a running boost";
    Seconds(300);
    ASSERT_FALSE(player()->boostBPSActivated);
    EXPECT_FALSE(aura()) << "after the restored boost's end";
}

TEST_F(Boosts, ABoostsTimeStandsStillWhileAPanelPausesTheGame)
{
    WatchVideo(0, true);
    const float left = player()->helpersBoostTimer;
    p()->SettingsPanel(true);
    // Longer than the boost's whole 35 s, so it would be over by now if its time ran on behind the
    // panel.
    Seconds(60);
    EXPECT_FLOAT_EQ(player()->helpersBoostTimer, left);
    EXPECT_TRUE(Running(0));
    p()->SettingsPanel(false);
    Seconds(36);
    EXPECT_FALSE(Running(0));
}

// Closing the game saves the running boosts' time; opening it later, each runs on
// for what is left of it, and one that ran out meanwhile is forgotten.
TEST_F(Boosts, ARunningBoostOutlivesARestartThroughTheSaveFile)
{
    record().jewls = 100;
    const auto longAgo = record().boostsCooldownsStarts[0];
    WatchVideo(0, true); // helpers: 35 s
    WatchVideo(1, true); // BPS: 300 s
    BuyWithJewels(2);    // gold: 900 s
    Seconds(10);
    player()->OnApplicationPause(true);
    {
        SaveFile file((folder / "player.SaveGameFile").string());
        const auto saved = file.Load()->record;
        EXPECT_EQ(saved.boostsActivated, (std::vector<bool> { true, true, true }));
        EXPECT_EQ(saved.boostSecondsLeft, (std::vector<int> { 24, 289, 889 }));
        EXPECT_EQ(saved.boostOnExit, Now());
    }
    Reopen(2 * Minute);
    FinishStartUp();

    EXPECT_FALSE(Running(0)) << "24 s left, 120 s away";
    EXPECT_FALSE(player()->boostHelpersActivated);
    EXPECT_EQ(record().boostsCooldownsStarts[0], longAgo) << "a boost that ran out while closed starts no cooldown";
    EXPECT_TRUE(Shows(&Button(0).btn->gameObject()));
    for (int slot : { 1, 2 }) {
        EXPECT_TRUE(Running(slot)) << slot;
        EXPECT_FALSE(Shows(&Button(slot).btn->gameObject())) << slot;
        EXPECT_TRUE(Shows(player()->boostParticles[static_cast<std::size_t>(slot)])) << slot;
    }
    EXPECT_NEAR(player()->bpsBoostTimer, 169, 0.1f);
    EXPECT_NEAR(player()->goldBoostTimer, 769, 0.1f);
    EXPECT_EQ(player()->petsBoostBonus, 2);
    EXPECT_FLOAT_EQ(enemy()->goldMultiplier, 2) << "the meal of a restored gold boost pays double";
    Seconds(170);
    EXPECT_FALSE(Running(1));
    EXPECT_TRUE(Running(2));
}

// The pets a player owns come back with a BPS boost that was running at the quit:
// the levels in the record and on the rows, and the BPS on the HUD, doubled as
// before the quit.
TEST_F(Boosts, AQuitWithTheBpsBoostRunningKeepsEveryPetAndItsDoubledBps)
{
    const std::vector<int> owned = { 12, 7, 3 };
    std::copy(owned.begin(), owned.end(), record().petsLevels.begin());
    Reopen();
    FinishStartUp();
    UseScriptedAds();
    const float single = player()->petsDPSTotal;
    ASSERT_GT(single, 0);
    WatchVideo(1, true);
    Seconds(5);
    const float doubled = player()->petsDPSTotal;
    ASSERT_NEAR(doubled, 2 * single, 0.01f * single);
    const std::string shownAtQuit = ui()->dpsDmgTotalText->text();
    ASSERT_EQ(shownAtQuit, ui()->FormatNumbers(doubled, player()->petsDPSTotalDecimals));
    const std::vector<int> levels = record().petsLevels;

    Reopen(30 * Second);
    FinishStartUp();
    ASSERT_TRUE(Running(1));
    EXPECT_EQ(record().petsLevels, levels);
    {
        const auto saved = SaveFile((folder / "player.SaveGameFile").string()).Load()->record;
        EXPECT_EQ(saved.petsLevels, levels) << "the start wrote other levels to the file";
    }
    EXPECT_EQ(ui()->dpsDmgTotalText->text(), shownAtQuit);
    EXPECT_FLOAT_EQ(player()->petsDPSTotal, doubled);
    for (std::size_t pet = 0; pet < owned.size(); ++pet) {
        SCOPED_TRACE(pet);
        auto* row = ui()->upgradeButtonsScripts[pet + 1];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->levelNumb->text(), (owned[pet] < 10 ? "0" : "") + std::to_string(owned[pet]));
    }
}

// A boost started before the start has taken the levels from the record (from any
// caller) rebuilds the BPS from the blank levels it has, and writes none of them
// into the record.
TEST_F(Boosts, ABoostBeforeTheLevelsAreTakenLeavesTheRecordsLevels)
{
    record().petsLevels[0] = 9;
    record().petsLevels[4] = 30;
    const std::vector<int> levels = record().petsLevels;
    player()->OnApplicationPause(true);
    scene.reset();
    Open();
    ASSERT_FALSE(player()->alreadyInGame) << "the start values are already taken: the case proves nothing";
    for (int slot : { 0, 1, 2 })
        player()->Boost(slot);
    EXPECT_EQ(record().petsLevels, levels);
    FinishStartUp();
    EXPECT_EQ(record().petsLevels, levels);
    EXPECT_EQ(player()->PetLevel(4), 30);
    EXPECT_EQ(player()->petsBoostBonus, 2);
}

// A game that ends without going to the background (a crash, a kill, a power cut)
// keeps its boosts from the last save: every save stores their seconds left with the
// moment, so the next start runs each on for what was left less the time away.
TEST_F(Boosts, ABoostRunsOnAfterTheGameEndsWithoutAQuit)
{
    WatchVideo(0, true); // helpers: 35 s
    WatchVideo(1, true); // BPS: 300 s
    Seconds(10);
    const float helpersLeft = player()->helpersBoostTimer, bpsLeft = player()->bpsBoostTimer;
    EatMeal(); // the meal's save, in the background
    ASSERT_TRUE(SaveManager::Instance->WaitForSaves());
    scene.reset(); // ended, never sent to the background
    engine::Time::SetTimeScale(1);
    engine::Clock::Advance(12 * Second);
    Open();
    FinishStartUp();
    ASSERT_TRUE(Running(0));
    ASSERT_TRUE(Running(1));
    // The seconds are whole as a save keeps them; the meal's 0.2 s count as time away.
    EXPECT_NEAR(player()->helpersBoostTimer, std::floor(helpersLeft - 0.2f) - 12, 1.0f);
    EXPECT_NEAR(player()->bpsBoostTimer, std::floor(bpsLeft - 0.2f) - 12, 1.0f);
    EXPECT_EQ(player()->petsBoostBonus, 2);
}

// A Wish loads the game scene again; a boost bought before it is not lost on the way.
TEST_F(Boosts, ABoostRunsOnAfterAWish)
{
    record().lastStorrySeen = 8;
    PlaceAt(399);
    UseScriptedAds();
    record().jewls = 100;
    BuyWithJewels(2);
    ASSERT_TRUE(Running(2));
    EatUntilMegaMealWon();
    ASSERT_TRUE(RunUntil([this] { return story()->Showing(); }));
    story()->ChangeStage(true);
    scene->Tick(2);
    ASSERT_TRUE(Shown(p()->ascendPanel));
    // Read at the last stop before the Wish, to be compared with the timer of the newly loaded
    // scene.
    const float left = player()->goldBoostTimer;
    Click(p()->ascendPanel, "Card/WishButton");
    ASSERT_TRUE(RunUntil([this] { return Shown(p()->trainedPetPanel); }));
    Click(p()->trainedPetPanel, "Card/ContinueButton");
    Click(p()->trainedPetPanel, "Card/ContinueButton");
    scene->RunSeconds(1.05f);
    // The map rewinds, the screen goes black and the scene loads again, with the after-Wish story.
    ASSERT_TRUE(RunUntil([this] { return story() && story()->Showing() && story()->storyNumb == 21; }));
    FinishStartUp();
    EXPECT_TRUE(Running(2));
    EXPECT_TRUE(player()->boostGoldActivated);
    // The boost travels through the record as whole seconds, so 850.7 s left would return as 850;
    // the casts cut the expected value the same way.
    EXPECT_NEAR(player()->goldBoostTimer, static_cast<float>(static_cast<int>(left)), 1.0f);
    EXPECT_FLOAT_EQ(enemy()->goldMultiplier, 2);
    EXPECT_FALSE(Shows(&Button(2).btn->gameObject()));
}

TEST_F(Boosts, TheSecondsAwayDecideWhetherABoostRunsOn)
{
    struct Case {
        int left;
        std::int64_t awayTicks;
        bool runs;
        float timer;
    };
    // The time away counts in whole seconds: 20 s away from 20 left ends the boost, while 19.999 s
    // count as 19 and leave 1. A boost that does not run on is expected to have its timer back at
    // the full 35.
    const Case cases[] = {
        { 20, 20 * Second, false, 35 },
        { 20, 19 * Second + 999 * engine::DateTime::TicksPerMillisecond, true, 1 },
        { 30, 10 * Second, true, 20 },
        { 30, -100 * Second, true, 30 }, // the clock was set back meanwhile: no time away, none gained
        { 5000, 0, true, 35 },           // no boost has more left than all of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        record().boostsActivated[0] = true;
        record().boostSecondsLeft[0] = c.left;
        record().boostOnExit = { Now().ticks - c.awayTicks, engine::DateTime::Kind::Local };
        // The record made up above is written before the scene is destroyed, so that Open loads it
        // as if an earlier session had left it.
        SaveManager::Instance->SaveGame(true);
        scene.reset();
        // The time scale outlives the scene, so a value left by the old one would slow or stop the
        // new start.
        engine::Time::SetTimeScale(1);
        Open();
        FinishStartUp();
        EXPECT_EQ(Running(0), c.runs);
        EXPECT_EQ(player()->boostHelpersActivated, c.runs);
        EXPECT_NEAR(player()->helpersBoostTimer, c.timer, 0.05f);
        if (c.runs) {
            // They eat at the rate of the meal they find, not of the meal that is not served yet.
            const auto max = enemy()->GetEnemyMaxHealth();
            ASSERT_GT(max[0], 0);
            // The helpers eat 15 percent of the meal's full health a second, which is why a meal
            // must already be served when a restored boost sets their rate.
            EXPECT_FLOAT_EQ(player()->helpingSquadDamage, 0.15f * max[0]);
            EXPECT_EQ(player()->helpingSquadDamageDecimals, static_cast<int>(max[1]));
            EXPECT_NE(ui()->leftHelpingSquadNumb, static_cast<int>(player()->currentSquad));
            EXPECT_NE(ui()->rightHelpingSquadNumb, static_cast<int>(player()->currentSquad));
        }
        record().boostsActivated[0] = false;
        // Plays out the time the case expects, so that a restored boost does not reach into the
        // next one.
        Seconds(c.timer + 0.1f);
    }
}

TEST_F(Boosts, TheHelpersJoinEatAndLeaveBeforeTheEnd)
{
    // The numbers below rest on meal 1: 15 percent of its 10 health gives the helpers' 1.5 a
    // second.
    ASSERT_EQ(enemy()->maxHealth, 10);
    WatchVideo(0, true);
    const int left = ui()->leftHelpingSquadNumb;
    const int right = ui()->rightHelpingSquadNumb;
    const int atTable = static_cast<int>(player()->currentSquad);
    EXPECT_NE(left, atTable);
    EXPECT_NE(right, atTable);
    EXPECT_NE(left, right);
    // Each side holds a figure for each of the five squad members, and the one that helps must be
    // the only one switched on.
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(ui()->helpingSquadsLeft[static_cast<std::size_t>(m)]->ActiveSelf(), m == left);
        EXPECT_EQ(ui()->helpingSquadsRight[static_cast<std::size_t>(m)]->ActiveSelf(), m == right);
    }
    EXPECT_FLOAT_EQ(player()->helpingSquadDamage, 1.5f);
    EXPECT_EQ(player()->helpingSquadDamageDecimals, 0);

    // With no pets, the helpers alone eat 1.5 a second of meal 1.
    const float health = enemy()->health;
    Seconds(2);
    // Two seconds at 1.5 make 3. The tolerance is about a tenth of a second of eating, as the meal
    // shrinks frame by frame.
    EXPECT_NEAR(health - enemy()->health, 3, 0.16f);
    // Their crumbs fly every 0.2 s.
    EXPECT_TRUE(ui()->crumbsParticles->isPlaying());

    // Stops about 0.2 s before the end, when the helpers must still be at the table. The next 0.1
    // s brings their exit while the boost itself is still running.
    Seconds(player()->helpersBoostTimer - 0.2f);
    EXPECT_FALSE(player()->helpersExited);
    EXPECT_FALSE(ui()->leftHelperAnim->WasTriggered("End"));
    Seconds(0.1f);
    EXPECT_TRUE(player()->helpersExited) << player()->helpersBoostTimer;
    EXPECT_TRUE(ui()->leftHelperAnim->WasTriggered("End"));
    EXPECT_TRUE(ui()->rightHelperAnim->WasTriggered("End"));
    EXPECT_TRUE(Running(0));

    Seconds(0.2f);
    EXPECT_FALSE(Running(0));
    // The boost's end must also clear the rate, or the helpers would go on eating after their
    // figures are gone.
    EXPECT_EQ(player()->helpingSquadDamage, 0);
    for (auto* figure : ui()->helpingSquadsLeft)
        EXPECT_FALSE(figure->ActiveSelf());
    for (auto* figure : ui()->helpingSquadsRight)
        EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_TRUE(Shows(&Button(0).btn->gameObject()));
}

TEST_F(Boosts, SwitchingToAHelpersMemberSendsThatHelperOutAndBringsAnother)
{
    WatchVideo(0, true);
    auto* squadTab = scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab1");
    ASSERT_NE(squadTab, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, squadTab));
    // The left side comes round twice, so a helper that has already been exchanged is exchanged
    // again.
    for (bool leftSide : { true, false, true }) {
        SCOPED_TRACE(leftSide);
        // A reference, so after the switch it shows the new helper; `other` and `chosen` are
        // copies and keep the members from before.
        int& side = leftSide ? ui()->leftHelpingSquadNumb : ui()->rightHelpingSquadNumb;
        const int other = leftSide ? ui()->rightHelpingSquadNumb : ui()->leftHelpingSquadNumb;
        const int chosen = side;
        // Chooses the very member who is helping on this side, which would put one member at the
        // table twice if the helper stayed.
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, ui()->squadButtonScripts[static_cast<std::size_t>(chosen)]->selectButton));
        Seconds(1); // the switch, and the helper going out and coming back
        ASSERT_EQ(static_cast<int>(player()->currentSquad), chosen);
        EXPECT_NE(side, chosen) << "the helper came back as another member";
        EXPECT_NE(side, other);
        EXPECT_EQ(leftSide ? ui()->rightHelpingSquadNumb : ui()->leftHelpingSquadNumb, other) << "the other side stays";
        auto& figures = leftSide ? ui()->helpingSquadsLeft : ui()->helpingSquadsRight;
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(figures[static_cast<std::size_t>(m)]->ActiveSelf(), m == side) << m;
    }
}

TEST_F(Boosts, SwitchingWithoutHelpersBringsNoFigure)
{
    auto* squadTab = scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab1");
    ASSERT_NE(squadTab, nullptr);
    // The boost is run once and left to end, so that leftHelpingSquadNumb names a member who has
    // really helped.
    WatchVideo(0, true);
    const int left = ui()->leftHelpingSquadNumb;
    Seconds(36);
    ASSERT_FALSE(Running(0));
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, squadTab));
    // Picks that former helper. With no boost running, the switch must change the squad and
    // nothing else, so no figure may appear on either side.
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, ui()->squadButtonScripts[static_cast<std::size_t>(left)]->selectButton));
    Seconds(1);
    ASSERT_EQ(static_cast<int>(player()->currentSquad), left);
    for (auto* figure : ui()->helpingSquadsLeft)
        EXPECT_FALSE(figure->ActiveSelf());
    for (auto* figure : ui()->helpingSquadsRight)
        EXPECT_FALSE(figure->ActiveSelf());
}

// A boost restored at start-up shows the time it has left while the start-up's
// offer of the offline earnings waits for the player, not a blank.
TEST_F(Boosts, ARestoredBoostShowsItsTimeBehindTheStartUpsPanels)
{
    record().jewls = 100;
    BuyWithJewels(2);           // gold: 900 s
    record().petsLevels[0] = 5; // pets that ate while the game was closed
    Seconds(10);
    Reopen(10 * Minute);
    RunStartUp();
    ASSERT_TRUE(Shown(p()->offlineEarningsPanel));
    ASSERT_TRUE(Running(2));
    auto* text = Button(2).remainingNumberText;
    ASSERT_TRUE(Shows(&text->gameObject()));
    const int left = static_cast<int>(player()->goldBoostTimer);
    EXPECT_EQ(text->text(), PanelsScript::CountdownText(left / 60, left % 60));
    EXPECT_NEAR(left, 890 - 600, 1);
}

} // namespace

// A quick mouse click reaches the game as a press and a release in one frame. The
// panel's CLOSE lies over the table: the click closes the panel and resumes play in
// that frame, and the finger must not bite the meal behind it as well.
TEST_F(Boosts, AQuickClickOnThePanelsCloseDoesNotBiteTheMealBehindIt)
{
    // Both events are queued before the next tick, so the game meets the press and the release in
    // the same frame. Two ticks then give it time to react to them.
    auto click = [&](engine::Vector2 at) {
        const auto s = engine::Input::ToScreen(at);
        scene->engine().QueueEvent({ engine::InputEvent::Type::TouchBegan, 0, s.x, s.y });
        scene->engine().QueueEvent({ engine::InputEvent::Type::TouchEnded, 0, s.x, s.y });
        scene->Tick(2);
    };
    const auto meal = player()->coll->gameObject().Rect().WorldRect().center();
    int taps = player()->tapsNumb;
    click(meal);
    // Shows first that such a click does reach the meal; without this, the unchanged count at the
    // end could also mean that quick clicks are lost.
    ASSERT_EQ(player()->tapsNumb, taps + 1) << "a quick click on the meal bites it";

    TapBoostButton(2);
    ASSERT_TRUE(Shown(p()->boostPanel));
    const auto* close = p()->boostPanel->Find("Card/CloseButton");
    ASSERT_NE(close, nullptr);
    const auto at = close->Rect().WorldRect().center();
    engine::RaycastHit hit;
    // The button has to lie over the meal's collider, or the click could not have bitten the meal
    // and the last check would prove nothing.
    ASSERT_TRUE(engine::Physics::Raycast(at, hit) && hit.collider == player()->coll) << "CLOSE lies over the meal's tap area";
    // Counted anew, so that the bite above and the tap that opened the panel do not enter the
    // comparison.
    taps = player()->tapsNumb;
    click(at);
    EXPECT_FALSE(Shown(p()->boostPanel));
    EXPECT_EQ(player()->tapsNumb, taps);
}
