/*
 * Checks how anchors, pivot, offset, size, scale, rotation and animation combine into a rectangle,
 * first on the canvas and finally as a draw command. Every test builds its own TestScene, sets
 * RectTransform fields and reads back the computed result, so no case depends on another. Canvas y
 * grows upwards from the bottom-left corner, while the drawn rectangle counts y downwards from the
 * top.
 */
#include "engine/Engine.h"
#include "engine/Image.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectRect(const CanvasRect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutCase {
    // Becomes part of the generated test's name, so it must be unique in the list and use only
    // letters, digits or underscores.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    CanvasRect expected; // inside a 400 x 200 parent at (100, 50)
};

class RectLayout : public testing::TestWithParam<LayoutCase> { };

TEST_P(RectLayout, PlacesTheRectInsideItsParent)
{
    const LayoutCase& c = GetParam();
    TestScene scene;
    GameObject& parent = TestScene::AddBox(scene.AddRoot("Canvas"), "Parent", { 100, 50, 400, 200 });
    GameObject& child = parent.AddChild("Child");
    RectTransform& t = child.Rect();
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.anchoredPosition;
    t.sizeDelta = c.sizeDelta;
    // The root "Canvas" is a centred 100 x 100 box; the parent sits in it.
    CanvasRect canvasRoot = scene.engine().Find("Canvas")->Rect().WorldRect();
    CanvasRect r = t.WorldRect();
    // Expected values count from the canvas root's lower-left corner, so that corner is
    // subtracted; sizes need no correction because the root is unscaled.
    ExpectRect({ r.x - canvasRoot.x, r.y - canvasRoot.y, r.width, r.height }, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
}

// Size is the anchor span plus sizeDelta, and the pivot lands on the anchor point plus
// anchoredPosition. In TopRightCorner the anchor point is (500, 250), the offset takes the pivot
// to (495, 245), and pivot (1, 1) leaves the 30 x 30 box at (465, 215).
INSTANTIATE_TEST_SUITE_P(Anchors, RectLayout,
    testing::Values(
        LayoutCase { "CentredFixedSize", { .5f, .5f }, { .5f, .5f }, { .5f, .5f }, {}, { 40, 20 }, { 280, 140, 40, 20 } },
        LayoutCase { "Stretched", { 0, 0 }, { 1, 1 }, { .5f, .5f }, {}, { 0, 0 }, { 100, 50, 400, 200 } },
        LayoutCase { "StretchedWithInset", { 0, 0 }, { 1, 1 }, { .5f, .5f }, {}, { -20, -10 }, { 110, 55, 380, 190 } },
        LayoutCase { "TopRightCorner", { 1, 1 }, { 1, 1 }, { 1, 1 }, { -5, -5 }, { 30, 30 }, { 465, 215, 30, 30 } },
        LayoutCase { "BottomStripStretchedAcross", { 0, 0 }, { 1, 0 }, { .5f, 0 }, { 0, 10 }, { 0, 40 }, { 100, 60, 400, 40 } },
        LayoutCase { "PivotOffsetMovesTheRect", { .5f, .5f }, { .5f, .5f }, { 0, 0 }, { 10, 0 }, { 40, 20 }, { 310, 150, 40, 20 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, ParentScaleAndAnimationOffsetApplyBelow)
{
    TestScene scene;
    GameObject& root = TestScene::AddBox(scene.AddRoot("Canvas"), "Panel", { 0, 0, 200, 200 });
    root.Rect().localScale = { 2, 2 };
    GameObject& child = TestScene::AddBox(root, "Child", { 10, 10, 20, 20 });
    CanvasRect base = scene.engine().Find("Canvas")->Rect().WorldRect();
    // The panel scales about its lower-left corner, so the child's offset of 10 becomes 20 and its
    // side of 20 becomes 40.
    CanvasRect r = child.Rect().WorldRect();
    ExpectRect({ r.x - base.x, r.y - base.y, r.width, r.height }, 20, 20, 40, 40);

    child.Rect().animation.position = { 5, 0 };
    // Animation scale multiplies with the parent's: the side is 20 * 0.5 * 2 = 20, and x is (10 +
    // 5) * 2 = 30.
    child.Rect().animation.scale = { 0.5f, 0.5f };
    r = child.Rect().WorldRect();
    // The offset is in the parent's units, so it doubles too.
    ExpectRect({ r.x - base.x, r.y - base.y, r.width, r.height }, 30, 20, 20, 20);
}

TEST(RectTransform, SetPositionPutsThePivotOnTheCanvasPointUnderAnyParent)
{
    TestScene scene;
    GameObject& panel = scene.AddRoot("Panel");
    panel.Rect().anchoredPosition = { 100, -300 };
    // Mirroring, uneven scale and the turn below must all be undone to turn a canvas point into
    // the coin's anchoredPosition.
    panel.Rect().localScale = { -1.5f, 0.5f };
    panel.Rect().rotation = 30;
    GameObject& coin = panel.AddChild("Coin");
    coin.Rect().pivot = { 0.2f, 0.7f };
    // Each target starts from where the previous one left the coin, so the result must not depend
    // on the old position.
    for (Vector2 target : { Vector2 { 540, 960 }, Vector2 { 0, 0 }, Vector2 { 1000, 1800 } }) {
        coin.Rect().SetPosition(target);
        EXPECT_NEAR(coin.Rect().position().x, target.x, 1e-2f);
        EXPECT_NEAR(coin.Rect().position().y, target.y, 1e-2f);
    }
}

TEST(RectTransform, SetHeightKeepsStretchedAnchors)
{
    TestScene scene;
    GameObject& bar = scene.AddRoot("Bar");
    bar.Rect().anchorMin = { 0, 0.25f };
    bar.Rect().anchorMax = { 1, 0.75f };
    // The anchors stay apart, so sizeDelta has to absorb the difference: were the canvas 1920
    // high, they would span 960 and sizeDelta.y would be 100 - 960 = -860.
    bar.Rect().SetHeight(100);
    bar.Rect().SetWidth(500);
    EXPECT_NEAR(bar.Rect().Size().y, 100, 1e-3f);
    EXPECT_NEAR(bar.Rect().Size().x, 500, 1e-3f);
    EXPECT_EQ(bar.Rect().anchorMax.y, 0.75f);
}

TEST(RectTransform, DrawnRectIsYDownWithMirroringAndTurnClockwise)
{
    TestScene scene;
    GameObject& image = TestScene::AddBox(scene.AddRoot("Root"), "Image", { 0, 0, 100, 50 });
    image.AddComponent<Image>(Color { 10, 20, 30, 255 });
    scene.engine().Find("Root")->Rect().anchorMin = { 0, 0 };
    scene.engine().Find("Root")->Rect().anchorMax = { 0, 0 };
    scene.engine().Find("Root")->Rect().pivot = { 0, 0 };
    // The root's bottom-left is the canvas origin, so the image is at the bottom of the screen.
    auto commands = scene.Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].rect.x, 0);
    // The box's top edge is at canvas y 50, which is CanvasHeight - 50 when measured down from the
    // top.
    EXPECT_FLOAT_EQ(commands[0].rect.y, CanvasHeight - 50);
    EXPECT_FLOAT_EQ(commands[0].rect.w, 100);
    EXPECT_FALSE(commands[0].flipX);

    image.Rect().localScale = { -1, 1 };
    image.Rect().rotation = 90; // counter-clockwise on the canvas
    commands = scene.Draw();
    ASSERT_EQ(commands.size(), 1u);
    // A negative x scale arrives as a flip with a positive width, and the width stays 100 because
    // the turn is carried separately.
    EXPECT_TRUE(commands[0].flipX);
    EXPECT_NEAR(commands[0].rotationDegrees, -90, 1e-3f);
    EXPECT_NEAR(commands[0].rect.w, 100, 1e-3f);
}

} // namespace
} // namespace engine
