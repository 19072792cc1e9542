/*
 * Builds a busy screen, lets it settle and then checks that ticking, drawing and raycasting
 * allocate no memory. The scene mixes text, images, a slider, a scrolled list, a changing rotation
 * and a blinking sequence, so the measured frames do real work. A global allocation counter is
 * switched on only around the measured loop.
 */
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Physics.h"
#include "engine/ScrollRect.h"
#include "engine/Sequence.h"
#include "engine/Slider.h"
#include "support/TestScene.h"
#include "engine/Text.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// `label` must be set before the first Update, which uses it without a null check.
class Counter : public Behaviour {
public:
    Text* label = nullptr;
    int frames = 0;
    void Update() override
    {
        ++frames;
        label->SetText("Koins"); // the same text every frame: no copy
        rectTransform().animation.rotation = static_cast<float>(frames % 360);
    }
};

// Never returns, so it stays suspended in the scene. It flips the alpha between 1 and 0.5 every
// quarter second, which makes timed resumes part of the measurement.
Task Blink(GameObject& target)
{
    for (;;) {
        co_await WaitSeconds(0.25f);
        target.SetAlpha(target.alpha() < 1 ? 1.0f : 0.5f);
    }
}

TEST(SteadyFrame, AllocatesNothing)
{
    TestScene scene;
    GameObject& canvas = scene.AddRoot("Canvas");
    canvas.Rect().anchorMin = { 0, 0 };
    canvas.Rect().anchorMax = { 1, 1 };
    canvas.Rect().sizeDelta = { 0, 0 };
    canvas.AddComponent<Image>(Color { 250, 230, 200, 255 });
    GameObject& hud = TestScene::AddBox(canvas, "Hud", { 0, 1700, 1080, 220 });
    Text& koins = TestScene::AddBox(hud, "Koins", { 20, 20, 400, 100 }).AddComponent<Text>("Koins");
    hud.AddComponent<Counter>().label = &koins;
    GameObject& bar = TestScene::AddBox(canvas, "Bar", { 100, 1500, 880, 40 });
    bar.AddComponent<Slider>().value = 0.5f;
    GameObject& meal = TestScene::AddBox(canvas, "Meal", { 340, 800, 400, 400 });
    meal.AddComponent<Image>("🍔");
    meal.AddComponent<BoxCollider>();
    GameObject& list = TestScene::AddBox(canvas, "List", { 0, 0, 1080, 600 });
    GameObject& content = TestScene::AddBox(list, "Content", { 0, -400, 1080, 1000 });
    list.AddComponent<ScrollRect>().content = &content;
    for (int i = 0; i < 10; ++i) {
        GameObject& row = TestScene::AddBox(content, "Row", { 0, 100.0f * i, 1080, 90 });
        row.AddComponent<Image>(Color { 255, 255, 255, 255 }, 12);
        row.AddComponent<Button>([] {});
        TestScene::AddBox(row, "Name", { 20, 10, 600, 70 }).AddComponent<Text>("Pet");
    }
    (void)meal.StartSequence(Blink(meal));
    int lateRuns = 0;
    scene.engine().AddLateStep([&lateRuns] { ++lateRuns; });

    // Warm-up: buffers and caches that are filled on first use get their memory before counting
    // starts.
    for (int i = 0; i < 10; ++i) {
        scene.Tick();
        scene.Draw();
    }
    RaycastHit hit;
    CountingAllocator::allocations = 0;
    CountingAllocator::counting = true;
    for (int i = 0; i < 120; ++i) {
        scene.Tick();
        scene.Draw();
        Physics::Raycast({ 540, 1000 }, hit);
    }
    CountingAllocator::counting = false;
    EXPECT_EQ(CountingAllocator::allocations.load(), 0);
    // 10 warm-up ticks and 120 measured ones: the late step runs once per Tick and not in Draw.
    EXPECT_EQ(lateRuns, 130);
    // Meal covers 340 to 740 across and 800 to 1200 up, so (540, 1000) is its centre.
    EXPECT_EQ(hit.gameObject(), &meal);
    EXPECT_EQ(scene.Draw().size(), 25u); // backdrop, label, bar (2), meal, 10 rows of 2
}

} // namespace
} // namespace engine
