#include "scene/ScreenFixture.h"

#include "core/GameManager.h"
#include "onboarding/StoryScript.h"
#include "engine/Button.h"
#include "engine/Platform.h"
#include "engine/Text.h"

namespace {

using engine::CanvasRect;

bool WholeCanvas(const CanvasRect& r)
{
    return std::abs(r.x) < 0.5f && std::abs(r.y) < 0.5f && std::abs(r.width - engine::CanvasWidth) < 0.5f
        && std::abs(r.height - engine::CanvasHeight) < 0.5f;
}

class PanelsScreen : public ScreenFixture {
protected:
    // Runs frames while `panel` is shown, checking that its dimmed backdrop covers the
    // screen, unscaled and unturned, in every one of them.
    void BackdropStaysPut(engine::GameObject* panel, int frames)
    {
        ASSERT_NE(panel, nullptr);
        int seen = 0;
        for (int i = 0; i < frames; ++i) {
            scene->Tick();
            if (!panel->ActiveInHierarchy())
                continue;
            ++seen;
            const auto r = panel->Rect().WorldRect();
            ASSERT_TRUE(WholeCanvas(r)) << panel->Name() << " frame " << i << ": its backdrop spans " << r.x << ", " << r.y
                                        << ", " << r.width << " x " << r.height;
        }
        EXPECT_GT(seen, 5) << panel->Name() << " was hardly shown";
    }

    // As the player at a location's last meal: the Mega Meal comes, is eaten and won.
    void PlayTheMegaMeal(int lastMeal)
    {
        Start();
        record().mealNumb = lastMeal;
        record().zoneNumber = lastMeal / 50 + 1;
        record().lastStorrySeen = 20; // no stories in the way
        Restart();
        EatMeal();
        ASSERT_NO_FATAL_FAILURE(BackdropStaysPut(panels()->enteringMegaMealPanel, 100));
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        ASSERT_NO_FATAL_FAILURE(BackdropStaysPut(panels()->megaMealPanel, 30));
    }
};

// A panel may pop, grow or spin in, but the dimmed screen behind it stays still.
TEST_F(PanelsScreen, DimmedBackdropsNeitherScaleNorTurn)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheMegaMeal(399)); // the eighth location: the Wish comes with it
    for (int i = 0; i < 1200 && !panels()->ascendPanel->ActiveInHierarchy(); ++i) {
        if (auto* story = StoryScript::Instance; story && story->Showing())
            story->ChangeStage(true);
        scene->Tick();
    }
    ASSERT_TRUE(panels()->ascendPanel->ActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(BackdropStaysPut(panels()->ascendPanel, 20));
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->ascendPanel->Find("Card/WishButton")));
    ASSERT_NO_FATAL_FAILURE(BackdropStaysPut(panels()->ascendPanel, 80)); // the Wish spins its card
    ASSERT_NO_FATAL_FAILURE(BackdropStaysPut(panels()->trainedPetPanel, 40));
}

// From the first frame of the opening story on, the HUD names the location and its
// Bite Power and BPS bar sits in the middle; after a Wish too, with the bonus beside it.
TEST_F(PanelsScreen, TheHudIsReadyBehindTheStories)
{
    struct Case {
        const char* what;
        int wishes;
    };
    for (const Case c : { Case { "the opening story", 0 }, Case { "the story after a Wish", 1 } }) {
        SCOPED_TRACE(c.what);
        if (c.wishes > 0) {
            // The record as a Wish leaves it.
            record().ascentionNumb = 1;
            record().ascensionBonus = 1.2f;
            record().ascendReward = true;
            record().mealNumb = 1;
            record().zoneNumber = 1;
            record().ascendAfterMM = 9;
            player()->OnApplicationPause(true);
            scene.reset();
        }
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        bool told = false;
        for (int i = 0; i < 1200 && !told; ++i) {
            auto* p = PanelsScript::Instance;
            if (p && p->personalizeAdPanel && p->personalizeAdPanel->ActiveSelf())
                GameManager::Instance->PersonalzieAd(true);
            told = StoryScript::Instance && StoryScript::Instance->Showing();
            scene->Tick();
        }
        ASSERT_TRUE(told);
        scene->Tick(90);
        EXPECT_EQ(ui()->locationNameText->text(), ui()->art.ZoneNames[0]);
        auto bar = ui()->pbPbsNumberBackgroundTransform->Rect().WorldRect();
        if (c.wishes > 0) {
            const auto bonus = ui()->wishBoostText1->gameObject().Rect().WorldRect();
            bar.width = bonus.x + bonus.width - bar.x;
        }
        EXPECT_NEAR(bar.center().x, engine::CanvasWidth / 2, 12) << "the bar is off centre";
        StoryScript::Instance->ChangeStage(true);
        for (int i = 0; i < 1200 && !(player() && player()->Playing()); ++i) {
            AnswerStartPrompts();
            scene->Tick();
        }
        ASSERT_TRUE(player()->Playing());
        EXPECT_EQ(ui()->locationNameText->text(), ui()->art.ZoneNames[0]) << "once playing";
        if (c.wishes > 0) {
            const auto bonus = ui()->wishBoostText1->gameObject().Rect().WorldRect();
            bar = ui()->pbPbsNumberBackgroundTransform->Rect().WorldRect();
            bar.width = bonus.x + bonus.width - bar.x;
        } else {
            bar = ui()->pbPbsNumberBackgroundTransform->Rect().WorldRect();
        }
        EXPECT_NEAR(bar.center().x, engine::CanvasWidth / 2, 12) << "the bar is off centre once playing";
    }
}

// The settings hold the ads consent: their ad-privacy button asks the consent
// question again over the settings, opens no page, and each answer sets the record
// as the first answer did; the settings stay open behind it.
TEST_F(PanelsScreen, TheSettingsHoldTheAdsConsent)
{
    Start();
    record().lastStorrySeen = 20; // no story over the gear
    Restart();
    Seconds(1);
    engine::Platform::SetRecording(true);
    engine::Platform::ClearRecorded();
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/SettingsButton")));
    scene->Tick(3);
    ASSERT_TRUE(panels()->settingsPanel->ActiveInHierarchy());
    ASSERT_NE(ui()->adPrivacyButton, nullptr);
    for (bool personalise : { false, true }) {
        SCOPED_TRACE(personalise ? "yes" : "no");
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &ui()->adPrivacyButton->gameObject()));
        scene->Tick(3);
        ASSERT_TRUE(panels()->personalizeAdPanel->ActiveInHierarchy()) << "no consent question";
        EXPECT_TRUE(engine::Platform::OpenedUrls().empty()) << engine::Platform::OpenedUrls().front();
        const engine::GameObject* answer = panels()->personalizeAdPanel->Find(personalise ? "Card/AcceptButton" : "Card/DeclineButton");
        ASSERT_NE(answer, nullptr);
        const int cycle = record().personalizeAdCycle;
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, answer));
        scene->Tick(3);
        EXPECT_FALSE(panels()->personalizeAdPanel->ActiveInHierarchy());
        EXPECT_TRUE(panels()->settingsPanel->ActiveInHierarchy());
        EXPECT_EQ(record().personalizeAds, personalise);
        EXPECT_EQ(record().personalizeAdCycle, personalise ? 3 : cycle + 1);
    }
    engine::Platform::SetRecording(false);
}

} // namespace

// Back after an hour, on every screen shape: the welcome back panel's lines each
// read on their own, none wrapped onto the next.
TEST_F(PanelsScreen, TheWelcomeBackLinesKeepApart)
{
    OnEachShape([&](const ScreenShape& shape) {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Restart());
        player()->petsDPSTotal = 10;
        player()->petsDPSTotalDecimals = 0;
        AwayInTheBackground(3 * 86400 * engine::DateTime::TicksPerSecond);
        Seconds(1); // the card has popped in
        auto* panel = panels()->offlineEarningsPanel;
        ASSERT_TRUE(panel->ActiveInHierarchy());
        auto* card = panel->Find("Card");
        ASSERT_NE(card, nullptr);
        std::vector<engine::GameObject*> parts;
        for (const auto& child : card->Children())
            if (child->ActiveSelf())
                parts.push_back(child.get());
        Shot(std::string("welcome-back-") + shape.name);
        ASSERT_NO_FATAL_FAILURE(ExpectTextsKeepApart(parts));
    });
}
