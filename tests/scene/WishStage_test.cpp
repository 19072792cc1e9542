#include "scene/ScreenFixture.h"

#include "engine/AudioDevice.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "scene/SceneArt.h"

#include <optional>

namespace {

using engine::RecordingAudioDevice;

class WishStage : public ScreenFixture {
protected:
    // As the player at the eighth location's last meal: the Mega Meal is won and the
    // Wish offered.
    void UpToTheWish()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 399;
        record().zoneNumber = record().farthesLocation = 8;
        record().lastStorrySeen = 20; // no stories in the way
        record().currentSquad = 4;    // Ember, not the new player's Biscuit
        ASSERT_NO_FATAL_FAILURE(Restart());
        EatMeal();
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        for (int i = 0; i < 1200 && !panels()->ascendPanel->ActiveInHierarchy(); ++i) {
            if (auto* story = StoryScript::Instance; story && story->Showing())
                story->ChangeStage(true);
            scene->Tick();
        }
        ASSERT_TRUE(panels()->ascendPanel->ActiveInHierarchy());
        Seconds(0.5f); // the card has popped in
    }

    std::optional<std::size_t> DrawnAt(const engine::GameObject& object) { return ScreenFixture::DrawnAt(object, object.GetComponent<engine::Image>()); }
    // The drawn alpha of an object's rectangle, 0 when it is not drawn.
    int DrawnAlpha(const engine::GameObject& object)
    {
        const auto at = DrawnAt(object);
        return at ? scene->Draw()[*at].color.a : 0;
    }

    static RecordingAudioDevice& Device() { return RecordingAudioDevice::Default(); }
};

// Tapping WISH! plays the Wish on its stage around the card: first the member who
// makes it stands in front of a veil that thickens over the pets, then the pets
// come forward and the member goes behind it.
TEST_F(WishStage, TheWishBringsTheMemberThenThePetsBeforeAThickeningVeil)
{
    ASSERT_NO_FATAL_FAILURE(UpToTheWish());
    auto* stage = panels()->ascendPanel->Find("WishStage");
    ASSERT_NE(stage, nullptr);
    auto& veil = *stage->Find("Background");
    auto& member = *stage->Find("Characters/Member");
    auto& pet = *stage->Find("Pets/Pet0");
    ASSERT_EQ(record().currentSquad, 4);
    EXPECT_EQ(member.GetComponent<engine::Image>()->emoji, SceneArt::SquadFaces[4]) << "the member at the table makes the Wish";
    scene->Tick();
    EXPECT_EQ(DrawnAlpha(veil), 0) << "the veil is clear before the Wish";
    ASSERT_TRUE(DrawnAt(member) && DrawnAt(pet)) << "the squad gathers around the Wish card";

    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->ascendPanel->Find("Card/WishButton")));
    struct Moment {
        float seconds; // since the tap
        bool memberInFront;
        int minAlpha, maxAlpha;
    };
    float played = 0;
    int alphaBefore = 0;
    for (const Moment m : { Moment { 0.3f, true, 40, 160 }, Moment { 0.6f, true, 120, 235 }, Moment { 1.1f, false, 235, 235 } }) {
        SCOPED_TRACE(m.seconds);
        Seconds(m.seconds - played);
        played = m.seconds;
        const auto veilAt = DrawnAt(veil), memberAt = DrawnAt(member), petAt = DrawnAt(pet);
        ASSERT_TRUE(veilAt && memberAt && petAt);
        EXPECT_EQ(*memberAt > *veilAt, m.memberInFront) << "the member is drawn " << (m.memberInFront ? "behind" : "in front of") << " the veil";
        EXPECT_EQ(*petAt > *veilAt, !m.memberInFront) << "the pets are drawn " << (m.memberInFront ? "in front of" : "behind") << " the veil";
        const int alpha = DrawnAlpha(veil);
        EXPECT_GE(alpha, m.minAlpha);
        EXPECT_LE(alpha, m.maxAlpha);
        EXPECT_GE(alpha, alphaBefore) << "the veil thickens";
        alphaBefore = alpha;
        Shot("wish-at-" + std::to_string(static_cast<int>(m.seconds * 10)));
    }
    Seconds(0.5f);
    EXPECT_TRUE(panels()->trainedPetPanel->ActiveInHierarchy()) << "the trained pet follows the Wish";
}

// After the Wish, the map and the new start, the goal panel blurs the game behind
// it and a star lands on the next Wish's place with the go-to-location chime.
TEST_F(WishStage, TheGoalAfterTheWishBlursTheGameAndChimesItsStar)
{
    GameScene::Register({ folder.string(), design, lessons, debug }); // the Wish loads the game again
    ASSERT_NO_FATAL_FAILURE(UpToTheWish());
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->ascendPanel->Find("Card/WishButton")));
    Seconds(2);
    ASSERT_TRUE(panels()->trainedPetPanel->ActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->trainedPetPanel->Find("Card/ContinueButton")));
    Device().Clear();
    // The map rewinds, the game starts again and pays the Wish; the goal panel comes.
    int veilAlpha = -1, rising = 0, starFrame = -1, chimeFrame = -1;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (auto* story = StoryScript::Instance; story && story->Showing())
            story->ChangeStage(true);
        scene->Tick();
        auto* p = PanelsScript::Instance;
        if (!p || !p->goToLocationPanel || !p->goToLocationPanel->ActiveInHierarchy())
            continue;
        const int alpha = DrawnAlpha(*p->goToLocationPanel->Find("Veil"));
        rising += alpha > veilAlpha ? 1 : 0;
        veilAlpha = alpha;
        if (starFrame < 0 && p->goToLocationPanel->Find("Card/Star")->ActiveInHierarchy())
            starFrame = frame;
        if (chimeFrame < 0 && Device().PlayCount("goToLocationClip") > 0)
            chimeFrame = frame;
        if (starFrame >= 0 && frame > starFrame + 30)
            break;
    }
    ASSERT_GE(starFrame, 0) << "the goal panel never showed its star; meal " << record().mealNumb << " wishes " << record().ascentionNumb << " scale " << engine::Time::timeScale() << " map " << (PanelsScript::Instance && PanelsScript::Instance->progressionPanel->ActiveInHierarchy()) << " playing " << (player() && player()->Playing());
    EXPECT_EQ(chimeFrame, starFrame) << "the chime comes with the star";
    EXPECT_EQ(Device().PlayCount("goToLocationClip"), 1);
    EXPECT_GE(rising, 4) << "the veil thickens over several frames";
    EXPECT_EQ(veilAlpha, 140) << "the game behind is veiled in full";
    Shot("goal-after-wish");
}

} // namespace
