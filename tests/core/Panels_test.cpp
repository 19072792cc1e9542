/*
 * Opens and closes the game's panels directly and checks what they show and whether play stops and
 * resumes with them. Most cases prepare the record or the panel script's own fields, call one
 * panel method, and read back texts, images and active objects. Boost panels also depend on time,
 * since their countdown comes from a saved start and runs on with the scene. Opening usually
 * pauses the player and closing resumes, so each pair of calls is checked for both; the start-up
 * phase and the global time scale are touched as well.
 */
#include "core/FlowFixture.h"

#include "engine/Debug.h"
#include "engine/Image.h"
#include "engine/Time.h"

#include <set>

namespace {

class Panels : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        Begin();
    }
    // A moment the given number of seconds before the game's present time, used as the saved start
    // of a cooldown.
    engine::DateTime Ago(std::int64_t seconds) { return { Now().ticks - seconds * engine::DateTime::TicksPerSecond, engine::DateTime::Kind::Local }; }
    // Asks for the whole parent chain, so an active button inside a closed panel counts as hidden.
    // A null object counts as hidden too.
    bool ShowsObject(engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
};

TEST_F(Panels, CountdownAndLevelTexts)
{
    EXPECT_EQ(PanelsScript::CountdownText(4, 5), "04 : 05");
    EXPECT_EQ(PanelsScript::CountdownText(14, 59), "14 : 59");
    EXPECT_EQ(PanelsScript::CountdownText(0, 0), "00 : 00");
    EXPECT_EQ(PanelsScript::TwoDigitLevel(7), "07");
    EXPECT_EQ(PanelsScript::TwoDigitLevel(9), "09");
    EXPECT_EQ(PanelsScript::TwoDigitLevel(12), "12");
}

TEST_F(Panels, ABoostNeverUsedOffersTheVideoAtTheFullPrice)
{
    // A price left over from earlier purchases. Opening a boost with no cooldown running must set
    // it back to 25.
    record().boostCosts[1] = 40;
    p()->BoostPanel(1);
    EXPECT_TRUE(Shown(p()->boostPanel));
    EXPECT_FALSE(player()->Playing());
    EXPECT_TRUE(ShowsObject(p()->boostVideoButton));
    EXPECT_FALSE(ShowsObject(&p()->boostCountdownText->gameObject()));
    EXPECT_EQ(record().boostCosts[1], 25);
    EXPECT_EQ(p()->boostPriceText->text(), "25");
    EXPECT_EQ(p()->boostDescriptionText->text(), "Activate to double the total BPS for 5 minutes.");

    // Boosts are numbered from 0, and 4 is the value that closes the panel.
    p()->BoostPanel(4);
    EXPECT_FALSE(Shown(p()->boostPanel));
    EXPECT_TRUE(player()->Playing());
}

TEST_F(Panels, ABoostCountdownCountsDownToTheVideo)
{
    struct Case {
        int boost;
        std::int64_t elapsed;
        const char* shown;
        const char* description;
    };
    // The cooldown lasts 15 minutes, 900 s. After 655 s there are 245 s left, 04 : 05, and after
    // 899 s a single second.
    const Case cases[] = {
        { 0, 655, "04 : 05", "Activate to summon Squad members to help you for 35 seconds." },
        { 2, 899, "00 : 01", "Activate to double the gold received from meals for 15 minutes." },
    };
    for (const auto& c : cases) {
        record().boostsCooldownsStarts[static_cast<std::size_t>(c.boost)] = Ago(c.elapsed);
        p()->BoostPanel(c.boost);
        EXPECT_FALSE(ShowsObject(p()->boostVideoButton)) << c.shown;
        EXPECT_EQ(p()->boostCountdownText->text(), c.shown);
        EXPECT_EQ(p()->boostDescriptionText->text(), c.description);
        p()->BoostPanel(4);
    }
    // 04 : 05 then 04 : 04 a second later, and the video once it has run out.
    record().boostsCooldownsStarts[0] = Ago(655);
    p()->BoostPanel(0);
    // Slightly over a second, so that exactly one step of the countdown has happened despite frame
    // rounding.
    scene->RunSeconds(1.02f);
    EXPECT_EQ(p()->boostCountdownText->text(), "04 : 04");
    // Six more steps take 04 : 04, which is 244 s, down to 238 s, 03 : 58.
    scene->RunSeconds(6);
    EXPECT_EQ(p()->boostCountdownText->text(), "03 : 58");
    // Closing stops it: the text stays where it was.
    p()->BoostPanel(4);
    scene->RunSeconds(3);
    EXPECT_EQ(p()->boostCountdownText->text(), "03 : 58");

    // Two seconds are left, and 2.1 s of play run past them. The open panel must change from
    // countdown to video by itself.
    record().boostsCooldownsStarts[2] = Ago(898);
    p()->BoostPanel(2);
    scene->RunSeconds(2.1f);
    EXPECT_TRUE(ShowsObject(p()->boostVideoButton));
    EXPECT_FALSE(ShowsObject(&p()->boostCountdownText->gameObject()));
}

// Two different losses: a missing save owner is reported and replaced by the shared instance, so
// the panel still opens, while an empty list of cooldowns is reported and leaves the panel shut.
// In the second case play must not be paused, since there would be no panel to close.
TEST_F(Panels, ABoostPanelWithoutItsSaveOwnerSaysSoAndTakesTheInstance)
{
    p()->saveManager = nullptr;
    p()->BoostPanel(2);
    EXPECT_TRUE(engine::Debug::Contains("saveManager is null"));
    EXPECT_TRUE(Shown(p()->boostPanel));
    EXPECT_EQ(p()->saveManager, SaveManager::Instance);
    p()->BoostPanel(4);

    record().boostsCooldownsStarts.clear();
    p()->BoostPanel(1);
    EXPECT_TRUE(engine::Debug::Contains("saveManager.State.boostsCooldownsStarts is null"));
    EXPECT_FALSE(Shown(p()->boostPanel));
    EXPECT_TRUE(player()->Playing()) << "nothing opened, nothing paused";
}

TEST_F(Panels, TheBestiePanelShowsTwoDigitLevelsWhenUpgrading)
{
    int asked = -1;
    // The panel does not upgrade anything itself. It passes the bestie it was last opened for to
    // this callback, and the test notes which one arrived.
    p()->upgradeBestieCard = [&asked](int bestie) { asked = bestie; };
    p()->UpgradeBestiePanel(true, 0, 7, "50");
    EXPECT_TRUE(Shown(p()->upgradeBestiePanel));
    EXPECT_EQ(p()->bestieTitleText->text(), "MAKE AN UPGRADE");
    EXPECT_EQ(p()->bestieLevelText->text(), "07");
    EXPECT_EQ(p()->bestiePriceText->text(), "50");
    EXPECT_TRUE(ShowsObject(p()->upgradeBestieButton));
    EXPECT_TRUE(ShowsObject(p()->bestieMedals[0]));
    EXPECT_FALSE(ShowsObject(p()->bestieMedals[1]));
    p()->TryUpgradeBestie();
    EXPECT_EQ(asked, 0);

    p()->UpgradeBestiePanel(true, 1, 12, "90");
    EXPECT_EQ(p()->bestieLevelText->text(), "12");
    p()->TryUpgradeBestie();
    EXPECT_EQ(asked, 1);

    // With false the panel merely presents the bestie: its name replaces the upgrade title and the
    // upgrade button goes. The medal still follows the bestie's index.
    p()->UpgradeBestiePanel(false, 1, 3, "90");
    EXPECT_EQ(p()->bestieTitleText->text(), p()->bestiePanelsNames[1]);
    EXPECT_FALSE(ShowsObject(p()->upgradeBestieButton));
    EXPECT_TRUE(ShowsObject(p()->bestieMedals[1]));
    p()->CloseUpgradeBestiePanel();
    EXPECT_FALSE(Shown(p()->upgradeBestiePanel));
}

// The pictures are drawn at random, so one lucky draw proves little. Two hundred fixed seeds make
// the check broad and let a failing seed be replayed. A set drops duplicates, so a repeated pet
// would leave fewer than 3 entries.
TEST_F(Panels, TheMegaMealWonPanelNeverShowsAPetTwice)
{
    ASSERT_EQ(p()->megaMealPets.size(), 3u);
    for (int seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        p()->DefeatMegaMealPanel(true, "1", "Campground");
        std::set<std::string> pets;
        for (auto* picture : p()->megaMealPets)
            pets.insert(picture->emoji);
        EXPECT_EQ(pets.size(), 3u) << "seed " << seed;
        p()->DefeatMegaMealPanel(false, "", "");
    }
}

// Gifts are numbered from 1 and their names from 0, so gift 3 reads alienRewardsNames[2]. The
// second argument chooses between the first look, which has a collect button, and the opened one,
// which has none.
TEST_F(Panels, TheGiftPanelPicksItsLookByGift)
{
    p()->AlienPanel(true, true, 1, "12 Koins");
    EXPECT_TRUE(Shown(p()->alienPanel));
    EXPECT_TRUE(p()->alienAnimPanel->WasTriggered("First"));
    EXPECT_EQ(p()->alienAmountText->text(), "12 Koins");
    EXPECT_EQ(p()->alienNameText->text(), p()->alienRewardsNames[0]);
    EXPECT_TRUE(ShowsObject(p()->alienCollectButton));

    p()->AlienPanel(true, false, 3, "5 Jewels");
    EXPECT_TRUE(p()->alienAnimPanel->WasTriggered("Opened"));
    EXPECT_EQ(p()->alienNameText->text(), p()->alienRewardsNames[2]);
    EXPECT_FALSE(ShowsObject(p()->alienCollectButton));

    // Paused by hand, so the check below shows that leaving the panel is what resumes play.
    player()->Pause(true);
    p()->ExitAlienPanel();
    EXPECT_FALSE(Shown(p()->alienPanel));
    EXPECT_TRUE(player()->Playing());
}

TEST_F(Panels, TheBottomMenuTogglesAndSwitchesTabs)
{
    // The menu's tabs belong to the upgrade list and the closet; stand-ins show the switching.
    std::vector<engine::GameObject*> contents, highlights;
    auto& holder = scene->AddRoot("BottomMenu");
    for (int i = 0; i < 4; ++i) {
        contents.push_back(&holder.AddChild("Content" + std::to_string(i)));
        highlights.push_back(&holder.AddChild("Highlight" + std::to_string(i)));
    }
    auto& exit = holder.AddChild("Exit");
    p()->bottomPanels = contents;
    p()->bottomPanelsButtonsActive = highlights;
    p()->exitBottomPanelsButton = &exit;

    struct Step {
        int pressed;
        int open; // 4: closed
    };
    // Pressing another tab switches to it, pressing the open tab closes the menu, as the second
    // press of 2 shows, and 4 closes it outright.
    const Step steps[] = { { 1, 1 }, { 2, 2 }, { 2, 4 }, { 0, 0 }, { 4, 4 } };
    for (const auto& step : steps) {
        p()->BottomPanels(step.pressed);
        EXPECT_EQ(p()->lastPanelSelected, step.open) << "pressed " << step.pressed;
        EXPECT_EQ(exit.ActiveSelf(), step.open != 4);
        EXPECT_EQ(ui()->gameplayAnim->GetBool("Up"), step.open != 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(highlights[static_cast<std::size_t>(i)]->ActiveSelf(), i == step.open) << "tab " << i;
        // A closed menu is checked by its highlights and exit button alone; which content stays
        // active underneath is left open.
        if (step.open != 4) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(contents[static_cast<std::size_t>(i)]->ActiveSelf(), i == step.open);
        }
    }
    p()->BottomPanels(3);
    p()->CloseAllPanels();
    EXPECT_EQ(p()->lastPanelSelected, 4);
}

// One loop serves four panels: each case pairs a call that opens or closes with a pointer to the
// member holding the panel's object. Where that member is null the visibility check is skipped,
// but pausing and resuming are still required.
TEST_F(Panels, PausingPanelsResumePlayWhenTheyClose)
{
    struct Case {
        const char* what;
        std::function<void(bool)> panel;
        engine::GameObject* PanelsScript::*object;
    };
    const Case cases[] = {
        { "settings", [this](bool open) { p()->SettingsPanel(open); }, &PanelsScript::settingsPanel },
        { "offline earnings", [this](bool open) { p()->OfflineEarningsPanel(open, "7"); }, &PanelsScript::offlineEarningsPanel },
        { "map", [this](bool open) { p()->ProgressionPanel(open); }, &PanelsScript::progressionPanel },
        { "goal", [this](bool open) { p()->GoToLocationpanel(open, "Taco Truck", 400); }, &PanelsScript::goToLocationPanel },
    };
    for (const auto& c : cases) {
        c.panel(true);
        EXPECT_FALSE(player()->Playing()) << c.what;
        if (p()->*c.object) {
            EXPECT_TRUE(Shown(p()->*c.object)) << c.what;
        }
        c.panel(false);
        EXPECT_TRUE(player()->Playing()) << c.what;
    }
    p()->GoToLocationpanel(true, "Taco Truck", 400);
    EXPECT_EQ(p()->goToLocationNameText->text(), "TACO TRUCK");
    EXPECT_EQ(p()->goToLocationLevelText->text(), "Lv.400");
    // Meal 400 is the last of the eighth location, index (400 - 1) / 50 = 7.
    EXPECT_EQ(p()->goToLocationImage->emoji, ui()->art.foodImages[7].foods[8].image);
}

TEST_F(Panels, TheWaitPanelSaysWhyAVideoDoesNotCome)
{
    // The exit button has to be there during the wait too, not just after the failure message, or
    // a video that never answers would trap the player.
    p()->NoAdsPanel(true);
    EXPECT_EQ(p()->noAdsPanelText->text(), "Please wait!");
    EXPECT_TRUE(ShowsObject(p()->noAdsPanelExitButton)) << "the wait has no way out";
    p()->NoAdsPanelNotLoaded();
    EXPECT_EQ(p()->noAdsPanelText->text(), "Ad could not be loaded. Please try again.");
    EXPECT_TRUE(ShowsObject(p()->noAdsPanelExitButton));
    Click(p()->noAdsPanel, "Card/ExitButton");
    EXPECT_FALSE(Shown(p()->noAdsPanel));
}

// Start-up phase 2 waits for this prompt. Opening it changes nothing, and closing it moves the
// phase to 3.
TEST_F(Panels, ClosingTheRateUsPromptReleasesTheStartUp)
{
    flow()->phase = 2;
    p()->RateUs(true);
    EXPECT_EQ(flow()->phase, 2);
    p()->RateUs(false);
    EXPECT_EQ(flow()->phase, 3);
}

TEST_F(Panels, TheTrainedPetIsShownAmongSilhouettes)
{
    p()->SetTrainedPetPanel(6);
    // Preparing the panel stops the engine's time altogether, which is more than pausing the
    // player.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(p()->trainedPetImage->emoji, p()->petImages[6]);
    EXPECT_EQ(p()->siluetheRight->emoji, p()->petImages[6]);
    for (auto* silhouette : p()->siluethes)
        EXPECT_EQ(silhouette->color, (engine::Color { 0, 0, 0, 255 }));
    p()->ShowTrainedPetPanel(true);
    EXPECT_FALSE(Shown(p()->ascendPanel));
    EXPECT_TRUE(Shown(p()->trainedPetPanel));
    p()->ShowTrainedPetPanel(false);
    EXPECT_FALSE(Shown(p()->trainedPetPanel));
    EXPECT_FALSE(player()->Playing()) << "hiding it does not resume play";
    // The time scale is shared by the whole process, so it is put back, or scenes of later tests
    // would stand still.
    engine::Time::SetTimeScale(1);
}

} // namespace
