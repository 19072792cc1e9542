// The hit test passes by subtrees in which nothing can block a touch. Each case
// lets a first tap through a cover to the button under it (so the cover is known
// to be quiet), then changes the cover so that it blocks: the next tap must stop
// on it, with no button click.
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "support/TestScene.h"
#include "engine/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

constexpr CanvasRect Whole { 0, 0, 1080, 1920 };
constexpr Vector2 Point { 500, 900 };

GameObject& Full(GameObject& o)
{
    o.Rect().anchorMin = { 0, 0 };
    o.Rect().anchorMax = { 1, 1 };
    o.Rect().sizeDelta = { 0, 0 };
    return o;
}

struct Scene {
    TestScene scene;
    GameObject& canvas = Full(scene.AddRoot("Canvas"));
    int clicks = 0;
    GameObject& button = TestScene::AddBox(canvas, "Button", Whole);
    // Above the button: a holder, a label on it and an image switched off, none blocking.
    GameObject& cover = TestScene::AddBox(canvas, "Cover", Whole);
    Text& label = TestScene::AddBox(cover, "Label", Whole).AddComponent<Text>("7");
    GameObject& glow = TestScene::AddBox(cover, "Glow", Whole);
    Image& glowImage = glow.AddComponent<Image>(Color { 255, 255, 0, 255 });

    Scene()
    {
        button.AddComponent<Image>(Color { 200, 200, 200, 255 });
        button.AddComponent<Button>([this] { ++clicks; });
        glowImage.raycastTarget = false;
    }
};

TEST(TouchQuietSubtrees, ACoverThatComesToBlockStopsTheNextTap)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        { "a label turns into a touch target", [](Scene& s) { s.label.raycastTarget = true; } },
        { "an image turns into a touch target", [](Scene& s) { s.glowImage.raycastTarget = true; } },
        { "a slider on it becomes interactive",
            [](Scene& s) {
                Slider& bar = TestScene::AddBox(s.cover, "Bar", Whole).AddComponent<Slider>();
                s.scene.Tap(Point); // still quiet: the slider only shows a value
                ASSERT_EQ(s.clicks, 2);
                bar.interactable = true;
            } },
        { "a component that blocks is added", [](Scene& s) { s.cover.AddComponent<Image>(Color { 0, 0, 0, 128 }); } },
        { "a blocking object moves under it",
            [](Scene& s) {
                // Laid out below the button until it moves, so the taps before reach the button.
                GameObject& under = s.scene.AddRoot("Under");
                GameObject& panel = TestScene::AddBox(under, "Panel", Whole);
                panel.AddComponent<Image>(Color { 0, 0, 0, 128 });
                under.SetAsFirstSibling();
                s.scene.Tap(Point);
                ASSERT_EQ(s.clicks, 2);
                panel.SetParent(s.cover);
            } },
        { "a copy of something that blocks is made under it",
            [](Scene& s) {
                GameObject& templ = TestScene::AddBox(s.canvas, "Template", Whole);
                templ.AddComponent<Image>(Color { 0, 0, 0, 128 });
                templ.SetActive(false);
                GameObject::Instantiate(templ, s.cover).SetActive(true);
            } },
        { "a switched-off child that blocks is switched on",
            [](Scene& s) {
                GameObject& panel = TestScene::AddBox(s.label.gameObject(), "Panel", Whole);
                panel.AddComponent<Image>(Color { 0, 0, 0, 128 });
                panel.SetActive(false);
                s.scene.Tap(Point);
                ASSERT_EQ(s.clicks, 2);
                panel.SetActive(true);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.scene.Tap(Point);
        ASSERT_EQ(s.clicks, 1);
        c.change(s);
        const int before = s.clicks;
        s.scene.Tap(Point);
        EXPECT_EQ(s.clicks, before);
    }
}

// A cover that blocks and then lets touches through again, over and over, as
// pooled copies do: every tap gets the answer of the moment.
TEST(TouchQuietSubtrees, ATargetSwitchedBackAndForthAnswersEveryTap)
{
    Scene s;
    int expected = 0;
    for (int round = 0; round < 4; ++round) {
        const bool blocks = round % 2 == 1;
        s.label.raycastTarget = blocks;
        s.scene.Tap(Point);
        expected += blocks ? 0 : 1;
        EXPECT_EQ(s.clicks, expected) << "round " << round;
    }
}

} // namespace
} // namespace engine
