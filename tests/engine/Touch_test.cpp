/*
 * Feeds raw finger events into the engine and checks what comes out, from touch phases up to
 * clicks, toggles, scrolling and sliders. Events are queued and take effect at the next Tick, so a
 * gesture is spread over several ticks. The widget tests share a fixture with a full-size canvas
 * and one click counter that its buttons raise. The last test draws sliders without any touch to
 * check their fill.
 */
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "support/TestScene.h"
#include "engine/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Events carry screen coordinates while the tests think in canvas ones. The input code maps them
// back, so a touch queued at (10, 20) is read at (10, 20).
InputEvent At(InputEvent::Type type, Vector2 canvas, int finger = 0)
{
    Vector2 s = Input::ToScreen(canvas);
    return { type, finger, s.x, s.y };
}

TEST(Input, PhasesFollowTheEventsFrameByFrame)
{
    using T = InputEvent::Type;
    TestScene scene;
    auto phases = [] {
        std::vector<TouchPhase> p;
        for (int i = 0; i < Input::touchCount(); ++i)
            p.push_back(Input::GetTouch(i).phase);
        return p;
    };
    scene.engine().QueueEvent(At(T::TouchBegan, { 10, 20 }, 1));
    scene.Tick();
    EXPECT_EQ(phases(), std::vector { TouchPhase::Began });
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2 { 10, 20 }));
    scene.Tick();
    EXPECT_EQ(phases(), std::vector { TouchPhase::Stationary });
    scene.engine().QueueEvent(At(T::TouchMoved, { 30, 20 }, 1));
    scene.engine().QueueEvent(At(T::TouchBegan, { 500, 500 }, 2));
    scene.Tick();
    EXPECT_EQ(phases(), (std::vector { TouchPhase::Moved, TouchPhase::Began }));
    scene.engine().QueueEvent(At(T::TouchEnded, { 30, 20 }, 1));
    scene.Tick();
    EXPECT_EQ(phases(), (std::vector { TouchPhase::Ended, TouchPhase::Stationary }));
    // An ended touch is reported for one frame and then dropped. Finger 2 thereby moves from index
    // 1 to index 0, so a finger has to be followed by its fingerId and not by its index.
    scene.Tick();
    EXPECT_EQ(phases(), std::vector { TouchPhase::Stationary });
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST(Input, ATapWithinOneFrameStillBeginsThenEnds)
{
    using T = InputEvent::Type;
    TestScene scene;
    scene.engine().QueueEvent(At(T::TouchBegan, { 100, 100 }));
    // Both events wait for the same Tick, yet the end is held back one frame. Code that polls
    // phases therefore sees Began before Ended even for a very quick tap.
    scene.engine().QueueEvent(At(T::TouchEnded, { 100, 100 }));
    scene.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    scene.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    scene.Tick();
    EXPECT_EQ(Input::touchCount(), 0);
}

class Touches : public testing::Test {
protected:
    TestScene scene;
    // Initialised from `scene`, so it must stay declared after it.
    GameObject& canvas = Full(scene.AddRoot("Canvas"));
    int clicks = 0;

    static GameObject& Full(GameObject& o)
    {
        o.Rect().anchorMin = { 0, 0 };
        o.Rect().anchorMax = { 1, 1 };
        o.Rect().sizeDelta = { 0, 0 };
        return o;
    }
    // All buttons raise the same `clicks`, so a test with several of them can tell that one was
    // clicked but not which.
    Button& MakeButton(GameObject& parent, CanvasRect r)
    {
        GameObject& b = TestScene::AddBox(parent, "Button", r);
        b.AddComponent<Image>(Color { 200, 200, 200, 255 });
        return b.AddComponent<Button>([this] { ++clicks; });
    }
};

TEST_F(Touches, ButtonClicksWhenPressedAndReleasedOnIt)
{
    Button& button = MakeButton(canvas, { 100, 100, 200, 100 });
    scene.Tap(Vector2 { 150, 150 });
    EXPECT_EQ(clicks, 1);
    // The button spans 100 to 300 across, so 350 is past its right edge.
    scene.Tap(Vector2 { 350, 150 }); // beside it
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    scene.Tap(Vector2 { 150, 150 });
    EXPECT_EQ(clicks, 1);
}

TEST_F(Touches, ReleasingOffTheButtonDoesNotClick)
{
    MakeButton(canvas, { 100, 100, 200, 100 });
    scene.engine().QueueEvent(At(InputEvent::Type::TouchBegan, { 150, 150 }));
    scene.Tick();
    // Press and release fall in separate ticks, with no move event between them. The click is
    // decided by where the finger is lifted.
    scene.engine().QueueEvent(At(InputEvent::Type::TouchEnded, { 600, 600 }));
    scene.Tick();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Touches, APanelAboveBlocksTheButtonUnderIt)
{
    MakeButton(canvas, { 100, 100, 200, 100 });
    // Added after the button, so it lies on top. Its half-transparent image still blocks;
    // raycastTarget decides that, not the alpha.
    GameObject& panel = TestScene::AddBox(canvas, "Panel", { 0, 0, 1080, 1920 });
    Image& backdrop = panel.AddComponent<Image>(Color { 0, 0, 0, 128 });
    scene.Tap(Vector2 { 150, 150 });
    EXPECT_EQ(clicks, 0);
    backdrop.raycastTarget = false;
    scene.Tap(Vector2 { 150, 150 });
    EXPECT_EQ(clicks, 1);
    panel.SetActive(false);
    // The image becomes a target again only once the panel is inactive, so the click below shows
    // that inactivity alone lets touches through.
    backdrop.raycastTarget = true;
    scene.Tap(Vector2 { 150, 150 });
    EXPECT_EQ(clicks, 2);
}

TEST_F(Touches, ALabelInsideTheButtonStillClicksIt)
{
    Button& button = MakeButton(canvas, { 100, 100, 200, 100 });
    GameObject& icon = TestScene::AddBox(button.gameObject(), "Icon", { 10, 10, 50, 50 });
    icon.AddComponent<Image>("🍕");
    // The icon covers 110 to 160, so it is what the finger meets. It has no click handler, and the
    // click goes to the button that holds it.
    scene.Tap(Vector2 { 120, 120 });
    EXPECT_EQ(clicks, 1);
}

// The hit test places objects from the top down as it goes: a button must be found
// where its holders are now, however they moved since the last tap, with nothing
// else (no drawn frame) placing them in between.
TEST_F(Touches, AButtonIsHitWhereItsMovedHoldersPutIt)
{
    struct Case {
        const char* what;
        void (*move)(GameObject& outer, GameObject& inner);
        Vector2 now;
    };
    // The button spans 100 to 200, so 150 is its centre before the move. A shift of 400 puts it at
    // 550. Doubling the outer holder from its corner makes the button span 200 to 400, with the
    // centre at 300 and the old point outside.
    const Case cases[] = {
        { "the holder's layout moves", [](GameObject&, GameObject& inner) { inner.Rect().anchoredPosition.x += 400; }, { 550, 150 } },
        { "an animation lifts the holder", [](GameObject&, GameObject& inner) { inner.Rect().animation.position.y = 600; }, { 150, 750 } },
        { "the holder's holder moves", [](GameObject& outer, GameObject&) { outer.Rect().anchoredPosition.y += 500; }, { 150, 650 } },
        { "the holder's holder is scaled", [](GameObject& outer, GameObject&) { outer.Rect().localScale = { 2, 2 }; }, { 300, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& outer = TestScene::AddBox(canvas, "Outer", { 0, 0, 1080, 1920 });
        // A corner pivot makes the scale case grow from (0, 0), which is what takes 150 to 300.
        outer.Rect().pivot = { 0, 0 };
        GameObject& inner = TestScene::AddBox(outer, "Inner", { 0, 0, 1080, 1920 });
        MakeButton(inner, { 100, 100, 100, 100 });
        clicks = 0;
        // This tap makes the hit test place the holders once, so a placement kept from it would
        // show up after the move.
        scene.Tap(Vector2 { 150, 150 });
        ASSERT_EQ(clicks, 1);
        c.move(outer, inner);
        scene.Tap(Vector2 { 150, 150 });
        EXPECT_EQ(clicks, 1) << "where it was";
        scene.Tap(c.now);
        EXPECT_EQ(clicks, 2) << "where it is";
        // The canvas is shared by all cases; an active leftover button could take the taps of the
        // next one.
        outer.SetActive(false);
    }
}

TEST_F(Touches, ToggleFlipsAndShowsItsGraphic)
{
    GameObject& t = TestScene::AddBox(canvas, "Toggle", { 0, 0, 100, 100 });
    GameObject& check = t.AddChild("Check");
    Toggle& toggle = t.AddComponent<Toggle>();
    toggle.graphic = &check;
    std::vector<bool> told;
    toggle.onValueChanged = [&](bool on) { told.push_back(on); };
    // A new toggle starts on, so the first tap turns it off and hides the graphic.
    scene.Tap(Vector2 { 50, 50 });
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.ActiveSelf());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.ActiveSelf());
    toggle.SetIsOn(true); // unchanged: no call
    // One entry, from the tap: the silent setter changes the graphic without a call, and setting
    // the value it already has is ignored.
    EXPECT_EQ(told, std::vector { false });
}

TEST_F(Touches, DraggingAListScrollsItAndCancelsTheButtonUnderTheFinger)
{
    GameObject& view = TestScene::AddBox(canvas, "View", { 0, 0, 500, 400 });
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = TestScene::AddBox(view, "Content", { 0, 0, 500, 1400 });
    // Anchoring and pivoting at the top left lets position (0, 0) mean that the content hangs from
    // the view's top edge, with 1400 - 400 = 1000 units hidden below.
    content.Rect().anchorMin = content.Rect().anchorMax = content.Rect().pivot = { 0, 1 };
    content.Rect().anchoredPosition = { 0, 0 }; // top edges together
    scroll.content = &content;
    // The content's bottom is at 400 - 1400 = -1000, so this row lies at 200 to 400 in the view.
    // The drag therefore starts on the button, and scrolling has to take the touch away from it.
    MakeButton(content, { 0, 1200, 500, 200 }); // the top row, in view
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);

    scene.Drag({ 250, 300 }, { 250, 400 });
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.9f, 1e-3f); // 100 of 1000 hidden

    scene.Drag({ 250, 100 }, { 250, 1900 }, 3); // far past the end: held at the bottom
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    // Position 1 puts the content's bottom at -1000 and position 0 puts it at 0, so the middle is
    // -500.
    EXPECT_NEAR(content.Rect().WorldRect().y, -500, 1e-3f);
    // The same button still clicks on a plain tap.
    scroll.SetVerticalNormalizedPosition(1);
    scene.Tap(Vector2 { 250, 300 });
    EXPECT_EQ(clicks, 1);
}

TEST_F(Touches, ScrollRectCutsItsContentAndTouchesOutsideIt)
{
    GameObject& view = TestScene::AddBox(canvas, "View", { 0, 0, 500, 400 });
    view.AddComponent<ScrollRect>();
    MakeButton(view, { 0, 500, 200, 100 }); // laid out outside the view
    scene.Tap(Vector2 { 50, 550 });
    EXPECT_EQ(clicks, 0);
    const auto& commands = scene.Draw();
    ASSERT_FALSE(commands.empty());
    EXPECT_TRUE(commands.back().clip);
    // Layout counts y up from the bottom and draw commands count it down from the top, so the
    // view's top edge at 400 becomes CanvasHeight - 400.
    EXPECT_FLOAT_EQ(commands.back().clipRect.y, CanvasHeight - 400);
}

TEST_F(Touches, InteractableSliderFollowsTheFinger)
{
    GameObject& s = TestScene::AddBox(canvas, "Slider", { 100, 100, 400, 50 });
    Slider& slider = s.AddComponent<Slider>();
    slider.maxValue = 10;
    std::vector<float> told;
    slider.onValueChanged = [&](float v) { told.push_back(v); };
    scene.Tap(Vector2 { 200, 120 });
    EXPECT_EQ(slider.value, 0); // a health bar ignores touches
    slider.interactable = true;
    scene.Tap(Vector2 { 200, 120 });
    // The bar starts at 100 and is 400 wide: (200 - 100) / 400 is 0.25, and of a range up to 10
    // that is 2.5.
    EXPECT_NEAR(slider.value, 2.5f, 1e-4f);
    // Ends far right of the bar, whose edge is at 500. The slider keeps following the finger
    // outside its area and holds at the maximum.
    scene.Drag({ 200, 120 }, { 900, 120 });
    EXPECT_FLOAT_EQ(slider.value, 10);
    EXPECT_FALSE(told.empty());
}

TEST(Slider, FillIsProportionalAndClamped)
{
    struct Case {
        float min, max, value, fillWidth;
    };
    // The width is the clamped share of 400: 0.25 gives 100, 25 in 10..20 is held at 400, and -3
    // is held at 0. With 5..5 the range is zero, and the fill must come out as 0 and not as the
    // result of a division by zero.
    for (Case c : { Case { 0, 1, 0.25f, 100 }, Case { 10, 20, 25, 400 }, Case { 0, 100, -3, 0 }, Case { 5, 5, 5, 0 } }) {
        TestScene scene;
        GameObject& bar = TestScene::AddBox(scene.AddRoot("Root"), "Bar", { 0, 0, 400, 20 });
        Slider& slider = bar.AddComponent<Slider>();
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.value = c.value;
        const auto& commands = scene.Draw();
        // An empty fill may produce no draw command at all, which counts as width 0. The first
        // command is the bar's background and keeps its full width.
        float fill = commands.size() == 2 ? commands[1].rect.w : 0;
        EXPECT_NEAR(fill, c.fillWidth, 1e-3f) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_NEAR(commands[0].rect.w, 400, 1e-3f);
    }
}

} // namespace
} // namespace engine
