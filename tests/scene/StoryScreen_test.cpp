#include "scene/ScreenFixture.h"

#include "core/GameManager.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "onboarding/StoryScript.h"

namespace {

class StoryScreen : public ScreenFixture {
protected:
    // A new player's first start, played up to the opening story (the privacy
    // question on the way answered); null when the story never starts.
    StoryScript* PlayUntilTheOpeningStory()
    {
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        for (int i = 0; i < 1200; ++i) {
            auto* p = PanelsScript::Instance;
            if (p && p->personalizeAdPanel && p->personalizeAdPanel->ActiveSelf())
                GameManager::Instance->PersonalzieAd(true);
            if (StoryScript::Instance && StoryScript::Instance->Showing())
                return StoryScript::Instance;
            scene->Tick();
        }
        return nullptr;
    }
};

// The line being typed is laid out whole from its first letter: what is typed
// already sits exactly where it sits in the finished line, never re-wrapped.
TEST_F(StoryScreen, TypedLettersStayWhereTheFinishedLinePutsThem)
{
    auto* story = PlayUntilTheOpeningStory();
    ASSERT_NE(story, nullptr) << "the opening story never started";
    auto* text = story->charTexts[0];
    // Past the new speaker's second and well into the line (it is longer than one line holds).
    Seconds(1.0f + 0.04f * 34);
    ASSERT_FALSE(story->nextButton->ActiveSelf()) << "the line is already complete";
    const auto box = OnScreen(text->gameObject());
    auto typing = Shot("typing");
    story->FinishSentance();
    scene->Tick(2);
    ASSERT_TRUE(story->nextButton->ActiveSelf());
    auto finished = Shot("finished");
    ASSERT_TRUE(typing->Loaded() && finished->Loaded());
    const engine::Color paper = finished->At(static_cast<int>(box.x) + 2, static_cast<int>(box.y) + 2);
    int letters = 0, moved = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
            const engine::Color p = typing->At(x, y);
            if (p == paper)
                continue;
            ++letters;
            if (!(p == finished->At(x, y)))
                ++moved;
        }
    ASSERT_GT(letters, 500) << "nothing typed yet";
    EXPECT_EQ(moved, 0) << "typed letters move when the line is finished";
}

// SKIP sits clear of the boost buttons along the table's front on every screen the
// game fits to, and a finger on it ends the opening story.
TEST_F(StoryScreen, SkipIsClearOfTheBoostButtonsAndEndsTheStory)
{
    OnEachShape([&](const ScreenShape&) {
        ASSERT_NE(PlayUntilTheOpeningStory(), nullptr) << "the opening story never started";
        Seconds(1.5f);
        auto* skip = scene->engine().Find("GameScene/Story/Dialogue/SkipButton");
        ASSERT_NE(skip, nullptr);
        for (int slot = 0; slot < 3; ++slot) {
            auto* boost = scene->engine().Find("GameScene/HUD/BoostButtons/BoostButton" + std::to_string(slot));
            ASSERT_NE(boost, nullptr) << slot;
            EXPECT_FALSE(Overlap(skip->Rect().WorldRect(), boost->Rect().WorldRect())) << "SKIP covers boost button " << slot;
        }
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, skip));
        Seconds(1.0f);
        EXPECT_FALSE(StoryScript::Instance->Showing()) << "SKIP did not end the story";
    });
}

// The story after a won Mega Meal is told over the new location with nothing where
// the meal goes: the Mega Meal eaten in several bites (its tooth marks showing) has
// gone with its cut-outs, and the next meal is served only once the story ends.
TEST_F(StoryScreen, NothingShowsWhereTheMealGoesDuringTheStoryAfterAWonMegaMeal)
{
    Start();
    record().mealNumb = 49;
    Restart();
    EatMeal();
    for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
        scene->Tick();
    ASSERT_TRUE(enemy()->IsBoos());
    player()->tapDamage = enemy()->maxHealth / 5;
    player()->tapDamageDecimals = enemy()->maxHealthDecimals;
    for (int i = 0; i < 20 && !panels()->megaMealPanel->ActiveSelf(); ++i) {
        TapMeal();
        scene->Tick(10);
    }
    Seconds(1);
    ASSERT_TRUE(panels()->megaMealPanel->ActiveInHierarchy()) << "the Mega Meal was not eaten";
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->megaMealPanel->Find("Card/CollectButton")));
    auto* story = StoryScript::Instance;
    for (int i = 0; i < 600 && !story->Showing(); ++i)
        scene->Tick();
    ASSERT_TRUE(story->Showing());
    Seconds(2); // the first line is being typed, the reward's Koins have landed
    scene->engine().Find("GameScene/FlyingLayer")->SetActive(false);
    auto shot = Shot("story-after-mega-meal");
    ASSERT_TRUE(shot->Loaded());
    // Where the meal stands, above the first speaker's balloon: the dimmed sky alone.
    const engine::ScreenRect meal { 290, engine::Screen::canvasHeight() - 1200, 500, 440 };
    const engine::Color sky = shot->At(540, static_cast<int>(engine::Screen::canvasHeight()) - 1280);
    // A few crumbs of the last bite may hang there; a cover or a picture would be thousands.
    const auto ink = shot->InkIn(meal, sky);
    EXPECT_LT(ink.count, 1000) << "something is drawn over " << ink.minX << ".." << ink.maxX << " x " << ink.minY << ".." << ink.maxY;
}

} // namespace
