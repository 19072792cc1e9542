/*
 * Checks the upgrade list and the settings panel on a whole started game, not on isolated widgets.
 * The upgrade tests write player state directly, then call the game's own recalculation or coin
 * update, and read the rows that result. The settings tests switch platform recording on before
 * the game starts, so requested addresses can be read back and the platform's answer chosen.
 * Recording and its scripted answer are static state shared between tests, which is why they are
 * undone after each one.
 */
#include "core/GameFixture.h"
#include "engine/AudioSource.h"
#include "services/AudioManager.h"

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Platform.h"
#include "engine/Toggle.h"
#include "ui/NoticeBanner.h"
#include "ui/Notices.h"
#include "ui/UpgradeButtonScript.h"

#include "core/TapOnScreen.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class UpgradeList : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }
    // Row 0 is the player's own tap upgrade, so pet i sits in row i + 1: pet index 2 is row 3.
    UpgradeButtonScript* row(int n) { return ui()->upgradeButtonsScripts[static_cast<std::size_t>(n)]; }
    // An amount is a mantissa with a separate exponent. Writing the player's fields alone would
    // leave the rows as they were; UpdateCoins brings the list in line with them.
    void SetKoins(float mantissa, int exponent)
    {
        player()->coins = mantissa;
        player()->coinsDecimals = exponent;
        ui()->UpdateCoins(mantissa, exponent);
    }
    // Takes the zero-based pet index, not the row number. The level is set without paying, and the
    // recalculation afterwards is what the tests rely on to refresh the rows.
    void OwnPet(int i, int level)
    {
        (*player()->petLevels)[static_cast<std::size_t>(i)] = level;
        player()->CalculateDPSDamage(i, false);
    }
};

TEST_F(UpgradeList, TwentySixRowsThreeHundredAndFiveApart)
{
    for (int n = 0; n < 26; ++n)
        ASSERT_NE(row(n), nullptr) << n;
    const float x0 = row(0)->gameObject().Rect().anchoredPosition.x;
    // Each offset is measured from row 0, not from the neighbour, so row 25 must sit at x0 + 7625.
    for (int n = 1; n < 26; ++n)
        EXPECT_FLOAT_EQ(row(n)->gameObject().Rect().anchoredPosition.x, x0 + 305.0f * n);
    EXPECT_EQ(row(3)->nameOfPet->text(), ui()->petNames[2]);
}

TEST_F(UpgradeList, LockedUnboughtAndBoughtLooks)
{
    // Row 1 needs no earlier pet. Each later row waits for the pet in the row before it, and while
    // locked it hides its buy button.
    EXPECT_FALSE(row(1)->Locked());
    for (int n = 2; n < 26; ++n)
        EXPECT_TRUE(row(n)->Locked()) << n;
    EXPECT_FALSE(row(2)->btn->gameObject().ActiveSelf());
    EXPECT_EQ(row(1)->levelNumb->text(), "00");
    EXPECT_TRUE(row(1)->petUnboughtImage->gameObject().ActiveSelf());
    EXPECT_FALSE(row(1)->petImage->gameObject().ActiveSelf());

    OwnPet(2, 7); // pet 3, row 3
    EXPECT_EQ(row(3)->levelNumb->text(), "07");
    EXPECT_TRUE(row(3)->bought);
    EXPECT_TRUE(row(3)->petImage->gameObject().ActiveSelf());
    EXPECT_FALSE(row(4)->Locked()) << "owning pet 3 unlocks row 4";
    EXPECT_TRUE(row(4)->btn->gameObject().ActiveSelf());
    // Unlocking goes one row at a time: pet index 3 is still at level 0, so row 5 stays shut.
    EXPECT_TRUE(row(5)->Locked());
    EXPECT_EQ(row(3)->levelBackgroundImage->color, (engine::Color { 0, 139, 255, 255 }));

    // The last pet, index 24 in row 25. Its level also checks the short form: 1500 is written
    // 1.5K, while levels below ten are padded to two digits.
    OwnPet(24, 1500);
    EXPECT_EQ(row(25)->levelNumb->text(), "1.5K");
    EXPECT_TRUE(row(25)->bought);

    player()->tapLevel = 10;
    player()->CalculateTapDamage();
    EXPECT_EQ(row(0)->levelNumb->text(), "10");
    EXPECT_EQ(row(0)->levelBackgroundImage->color, (engine::Color { 189, 0, 19, 255 }));
}

TEST_F(UpgradeList, RowsAreAvailableExactlyWhenAffordable)
{
    // Read from the player, so the cases follow the balance data. The "one less" case needs a cost
    // small enough for a float to tell cost from cost - 1, which holds up to 2^24.
    const float cost = player()->petLevelUpCost[0];
    struct Case {
        const char* what;
        float koins;
        int exponent;
        bool available;
    };
    const Case cases[] = {
        { "exactly the cost", cost, 0, true },
        { "one Koin less", cost - 1, 0, false },
        { "a higher exponent whatever the mantissa", 1, 1, true },
    };
    for (const auto& c : cases) {
        SetKoins(c.koins, c.exponent);
        // The rule, the button's clickability and the available look are checked separately, since
        // one could change without the others.
        EXPECT_EQ(row(1)->Available(), c.available) << c.what;
        EXPECT_EQ(row(1)->btn->interactable, c.available) << c.what;
        EXPECT_EQ(row(1)->buttonAvailable->ActiveSelf(), c.available) << c.what;
    }
}

TEST_F(UpgradeList, TheMarkerFollowsTheFirstUnboughtPet)
{
    SetKoins(player()->petLevelUpCost[0], 0);
    EXPECT_TRUE(ui()->upgradeNotificationImage->ActiveSelf());
    // Opening a bottom panel hides it.
    auto* tab = ui()->gameObject().Parent()->Find("HUD/BottomMenu/Tabs/Tab0");
    ASSERT_NE(tab, nullptr);
    tab->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(ui()->upgradeNotificationImage->ActiveSelf());
    // Pet 0 bought: pet 1 is now the one that counts, and it is too dear.
    OwnPet(0, 1);
    SetKoins(player()->petLevelUpCost[0], 0);
    EXPECT_FALSE(ui()->upgradeNotificationImage->ActiveSelf());
}

TEST_F(UpgradeList, AHoldSurvivesClosingThePanel)
{
    Seconds(3); // the intro story slides away
    auto& tab = *ui()->gameObject().Parent()->Find("HUD/BottomMenu/Tabs/Tab0");
    scene->Tap(tab);
    ASSERT_EQ(panels()->lastPanelSelected, 0);
    player()->tapLevel = 9;
    player()->CalculateTapDamage();
    // Far more than the next level costs, so only the milestone hold can make the row unavailable
    // below.
    SetKoins(9999, 9);
    scene->Tap(row(0)->btn->gameObject());
    ASSERT_EQ(player()->tapLevel, 10);
    // Buying level 10 from level 9 reaches a milestone, which holds the row even though the money
    // is there.
    ASSERT_TRUE(row(0)->stopForMilestone);
    EXPECT_FALSE(row(0)->Available());

    scene->Tap(tab); // the open tab again closes the menu, and the hold stops with it
    // 4 stands for no panel open; 0 is the upgrade panel.
    ASSERT_EQ(panels()->lastPanelSelected, 4);
    Seconds(2);
    EXPECT_TRUE(row(0)->stopForMilestone);

    // Shown again, the row lets go of the hold and the list is refreshed at once.
    scene->Tap(tab);
    EXPECT_FALSE(row(0)->stopForMilestone);
    EXPECT_TRUE(row(0)->Available());
    EXPECT_TRUE(row(0)->btn->interactable);
}

TEST_F(UpgradeList, BuyingFromTheRowsButtons)
{
    SetKoins(1000, 0);
    row(0)->btn->Click();
    EXPECT_EQ(player()->tapLevel, 1);
    row(1)->btn->Click();
    EXPECT_EQ(record().petsLevels[0], 1);
}

class Settings : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Must come before Start, so that requests made while the game starts are recorded too.
        engine::Platform::SetRecording(true);
        engine::Platform::ClearRecorded();
        Start();
    }
    void TearDown() override
    {
        engine::Platform::SetRecording(false);
        // Repeated here because a failed ASSERT leaves a test early and would skip its own reset.
        engine::Platform::SetRecordedAnswer(std::nullopt);
        GameFixture::TearDown();
    }
};

TEST_F(Settings, OnlyTheSixLinksOpen)
{
    for (int n = 0; n <= 7; ++n)
        ui()->OpenLink(n);
    const auto& opened = engine::Platform::OpenedUrls();
    // Eight numbers are tried and two must open nothing. The ASSERT also guards the indexing
    // below.
    ASSERT_EQ(opened.size(), 6u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(opened[i], ui()->settings.links[i]);
    EXPECT_EQ(opened[4], "market://details?id=" + engine::Application::identifier());
    EXPECT_EQ(opened[5], ui()->settings.links[4]);
    EXPECT_FALSE(record().rateUsNow) << "no store opened on this desktop, so the player was not done rating";
    // The game has no pages of its own on the web: every link opens the privacy
    // notice that ships with it, in the design folder.
    const auto notice = std::filesystem::weakly_canonical(std::filesystem::path(MS_DATA_DIR) / "privacy.html");
    for (const auto& address : ui()->settings.links)
        EXPECT_EQ(address, "file://" + notice.string());
}

// What a player reads behind those links: what the game keeps, where, and that
// nothing of it leaves the machine.
TEST_F(Settings, ThePrivacyNoticeSaysWhatIsKeptWhereAndThatNothingLeaves)
{
    std::ifstream in(std::filesystem::path(MS_DATA_DIR) / "privacy.html");
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    // A missing file also reads as an empty string, so this catches both cases.
    ASSERT_FALSE(page.empty());
    for (const char* says : { "Nothing leaves your machine", "~/.local/share/munch-squad", "XDG_DATA_HOME", "player.SaveGameFile",
             "analytics.jsonl", "notifications.json", "munch-squad.log", "window.json" })
        EXPECT_NE(page.find(says), std::string::npos) << says;
}

// The rate-us prompt's button: only a store page that opened ends the prompts. On a
// device with no store the tap is answered and the player is asked again later.
TEST_F(Settings, RatingCountsOnlyWhenTheStoreOpened)
{
    struct Case {
        const char* what;
        bool storeOpens;
    };
    const Case cases[] = { { "no store on this device", false }, { "a store that opens", true } };
    Seconds(1); // the skipped story leaves
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases request the same address; only this answer differs, so it alone decides
        // rateUsNow and the banner.
        engine::Platform::SetRecordedAnswer(c.storeOpens);
        record().rateUsNow = false;
        panels()->RateUs(true);
        scene->Tick();
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->rateUsPanel->Find("Card/RateButton")));
        scene->Tick();
        EXPECT_EQ(engine::Platform::OpenedUrls().back(), "market://details?id=" + engine::Application::identifier());
        EXPECT_FALSE(panels()->rateUsPanel->ActiveSelf());
        EXPECT_EQ(record().rateUsNow, c.storeOpens);
        auto* notice = scene->engine().Find("GameScene/Notice/Banner");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->ActiveSelf(), !c.storeOpens);
        EXPECT_EQ(scene->Shows(Notices::NoStore), !c.storeOpens);
        // Waiting past the display time also keeps the first case's banner from showing during the
        // second.
        Seconds(NoticeBanner::ShownSeconds + 0.1f);
        EXPECT_FALSE(notice->ActiveSelf()) << "the notice goes by itself";
    }
    engine::Platform::SetRecordedAnswer(std::nullopt);

    // Not done rating: a week later the prompt comes again.
    record().rateUsNow = false;
    record().rateUsSkipped = true;
    // Pausing saves the record, so the changed flags survive the scene being destroyed and started
    // again.
    player()->OnApplicationPause(true);
    scene.reset();
    engine::Clock::Advance(8 * engine::DateTime::TicksPerDay);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(record().lastTimeRateUs.ticks, engine::Clock::Now().ticks) << "the prompt was not shown again";
}

TEST_F(Settings, TogglesShowAndChangeTheSavedSettings)
{
    auto* sound = ui()->toggleButtons[0];
    ASSERT_NE(sound, nullptr);
    // These toggles read inverted: on means the setting is off. With sound enabled the toggle is
    // off, and a click turns it on and clears the setting.
    EXPECT_FALSE(sound->isOn());
    sound->OnClick();
    Seconds(0.25f); // the sound goes off once the toggle's own click has been heard
    EXPECT_FALSE(record().sound);
    EXPECT_EQ(AudioManager::Instance->soundsSource->volume, 0.0f);
    ui()->toggleButtons[2]->OnClick();
    EXPECT_FALSE(record().vibrations);
    ui()->toggleButtons[2]->OnClick();
    EXPECT_TRUE(record().vibrations);
    // Changed in the record without touching the toggle, so after the restart toggle 1 can only
    // have its look from the saved value.
    record().music = false;
    Restart();
    EXPECT_TRUE(ui()->toggleButtons[0]->isOn());
    EXPECT_TRUE(ui()->toggleButtons[1]->isOn());
    EXPECT_FALSE(ui()->toggleButtons[2]->isOn());
    EXPECT_FALSE(record().sound) << "restoring the look does not flip the setting";
}

} // namespace
