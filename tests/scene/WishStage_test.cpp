#include "scene/ScreenFixture.h"

#include "closet/ChracterScript.h"
#include "closet/CustomizationScript.h"
#include "closet/SpriteLayer.h"

#include "engine/AudioDevice.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "scene/SceneArt.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::RecordingAudioDevice;

class WishStage : public ScreenFixture {
protected:
    // As the player at the eighth location's last meal: the Mega Meal is won and the
    // Wish offered.
    void UpToTheWish(const std::function<void()>& beforeRestart = {})
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        record().mealNumb = 399;
        record().zoneNumber = record().farthesLocation = 8;
        record().lastStorrySeen = 20; // no stories in the way
        record().currentSquad = 4;    // Ember, not the new player's Biscuit
        if (beforeRestart)
            beforeRestart();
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

    // The window the Wish was seen on, a phone, a monitor, a tall phone and a tablet.
    void OnEachWishScreen(const std::function<void()>& look)
    {
        for (const ScreenShape shape : { ScreenShape { "window", 1209, 756 }, ScreenShape { "portrait", 1080, 1920 }, ScreenShape { "landscape", 1920, 1080 },
                 ScreenShape { "tall", 1080, 2400 }, ScreenShape { "tablet", 1536, 2048 } }) {
            SCOPED_TRACE(shape.name);
            scene.reset();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            engine::Screen::SetSize(shape.width, shape.height);
            look();
            Shot(std::string("wish-") + shape.name);
        }
        scene.reset();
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
    ASSERT_EQ(record().currentSquad, 4);
    auto* figure = stage->Find("Characters/Member/Figure4");
    ASSERT_TRUE(figure && figure->ActiveInHierarchy()) << "the member at the table makes the Wish";
    auto* dressed = figure->GetComponent<ChracterScript>();
    ASSERT_TRUE(dressed && dressed->layers);
    // The member is drawn by a layer of its figure, one that is there for the whole Wish.
    ASSERT_NE(dressed->layers->Find("Body"), nullptr);
    auto& member = *dressed->layers->Find("Body");
    auto& pet = *stage->Find("Pets/Pet0");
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

// The member who makes the Wish is the figure at the table, wearing what it wears
// there, not a plain face.
TEST_F(WishStage, TheMemberMakesTheWishDressedAsAtTheTable)
{
    constexpr int Ember = 4, Hat = 0, Shirt = 2, Worn = 1;
    ASSERT_NO_FATAL_FAILURE(UpToTheWish([&] {
        ASSERT_GT(record().charactersCustoms.size(), static_cast<std::size_t>(Ember));
        ASSERT_GT(record().categories.size(), static_cast<std::size_t>(Shirt));
        for (int cat : { Hat, Shirt }) {
            record().categories[static_cast<std::size_t>(cat)].itemsOwned.push_back(Worn);
            record().charactersCustoms[Ember].itemsInUse.at(static_cast<std::size_t>(cat)) = Worn;
        }
    }));
    scene->Tick();
    auto* figure = panels()->ascendPanel->Find("WishStage/Characters/Member/Figure" + std::to_string(Ember));
    ASSERT_NE(figure, nullptr);
    auto* atTable = CustomizationScript::Instance ? CustomizationScript::Instance->realChars[Ember] : nullptr;
    ASSERT_NE(atTable, nullptr);
    for (int m = 0; m < static_cast<int>(SceneArt::SquadFaces.size()); ++m)
        EXPECT_EQ(figure->Parent()->Child(m).ActiveInHierarchy(), m == Ember) << "only the member at the table stands on the stage";
    for (const auto& c : scene->Draw())
        EXPECT_FALSE(c.kind == engine::DrawCommand::Kind::Emoji && c.text == SceneArt::SquadFaces[Ember] && c.rect.h > 300) << "a plain face fills the stage";

    auto* dressed = figure->GetComponent<ChracterScript>();
    ASSERT_TRUE(dressed && dressed->layers);
    const auto& list = scene->Draw();
    for (const char* layer : { "Hat", "Shirt", "Body", "Head", "Face", "LeftSleeve" }) {
        SCOPED_TRACE(layer);
        auto* there = dressed->layers->Find(layer);
        auto* here = atTable->layers->Find(layer);
        ASSERT_TRUE(there && here);
        const auto onStage = DrawnAt(*there), onTable = DrawnAt(*here);
        ASSERT_TRUE(onStage && onTable) << "drawn on the stage and at the table";
        const auto &a = list[*onStage], &b = list[*onTable];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.text, b.text);
        EXPECT_TRUE(a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b);
        EXPECT_GT(a.rect.h, b.rect.h) << "bigger on the stage";
    }
    const auto hatAt = DrawnAt(dressed->categories[Hat]->gameObject());
    ASSERT_TRUE(hatAt);
    EXPECT_TRUE(!list[*hatAt].text.empty() || list[*hatAt].color.a > 0) << "the worn hat shows";
    Shot("wish-dressed");
}

// The pets above the Wish card stand clear of every control still on the screen
// behind the panel, on every shape of screen.
TEST_F(WishStage, ThePetsStandClearOfTheControls)
{
    OnEachWishScreen([&] {
        ASSERT_NO_FATAL_FAILURE(UpToTheWish());
        scene->Tick();
        auto* pets = panels()->ascendPanel->Find("WishStage/Pets");
        ASSERT_TRUE(pets && pets->ChildCount() > 0);
        std::vector<const engine::GameObject*> controls;
        std::function<void(const engine::GameObject&)> gather = [&](const engine::GameObject& object) {
            if (!object.ActiveInHierarchy() || &object == panels()->ascendPanel)
                return;
            if (object.GetComponent<engine::Button>())
                controls.push_back(&object);
            for (const auto& child : object.Children())
                gather(*child);
        };
        gather(*scene->engine().Find("GameScene"));
        for (int i = 0; i < pets->ChildCount(); ++i) {
            const auto& pet = pets->Child(i);
            SCOPED_TRACE(pet.Name());
            EXPECT_FALSE(Overlap(pet.Rect().WorldRect(), panels()->ascendPanel->Find("Card")->Rect().WorldRect())) << "under the card";
            for (const auto* control : controls)
                EXPECT_FALSE(Overlap(pet.Rect().WorldRect(), control->Rect().WorldRect())) << "over " << control->Name();
        }
    });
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
