// The engine keeps what it works out from the tree (world rectangles, whether an
// object is active in the hierarchy, the list of colliders). These cases change
// the tree after a first question, so an answer kept from before would show.
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

void ExpectRect(const CanvasRect& r, CanvasRect expected)
{
    EXPECT_NEAR(r.x, expected.x, 1e-3f);
    EXPECT_NEAR(r.y, expected.y, 1e-3f);
    EXPECT_NEAR(r.width, expected.width, 1e-3f);
    EXPECT_NEAR(r.height, expected.height, 1e-3f);
}

// Root at the canvas origin > Parent (100, 100, 400 x 400) > Child (10, 20, 50 x 30),
// and Other (600, 600, 200 x 200) beside Parent.
struct Tree {
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    GameObject& parent = TestScene::AddBox(root, "Parent", { 100, 100, 400, 400 });
    GameObject& child = TestScene::AddBox(parent, "Child", { 10, 20, 50, 30 });
    GameObject& other = TestScene::AddBox(root, "Other", { 600, 600, 200, 200 });
    Tree()
    {
        RectTransform& r = root.Rect();
        r.anchorMin = r.anchorMax = r.pivot = { 0, 0 };
        r.sizeDelta = { 1080, 1920 };
    }
};

TEST(LayoutCache, ChildWorldRectFollowsEveryChangeAbove)
{
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        CanvasRect expected; // the child's world rectangle afterwards
    };
    const Case cases[] = {
        { "parent moved", [](Tree& t) { t.parent.Rect().anchoredPosition = { 300, 100 }; }, { 310, 120, 50, 30 } },
        { "parent moved by one coordinate", [](Tree& t) { t.parent.Rect().anchoredPosition.y += 50; }, { 110, 170, 50, 30 } },
        { "parent moved by SetPosition", [](Tree& t) { t.parent.Rect().SetPosition({ 0, 0 }); }, { 10, 20, 50, 30 } },
        { "root moved", [](Tree& t) { t.root.Rect().anchoredPosition = { 5, 7 }; }, { 115, 127, 50, 30 } },
        { "parent scaled", [](Tree& t) { t.parent.Rect().localScale = { 2, 2 }; }, { 120, 140, 100, 60 } },
        { "parent's animation moves it", [](Tree& t) { t.parent.Rect().animation.position = { -100, 0 }; }, { 10, 120, 50, 30 } },
        { "parent turned half round about its corner", [](Tree& t) { t.parent.Rect().rotation = 180; }, { 40, 50, 50, 30 } },
        { "parent resized, child stretched",
            [](Tree& t) {
                RectTransform& c = t.child.Rect();
                c.anchorMin = { 0, 0 };
                c.anchorMax = { 1, 1 };
                c.sizeDelta = { 0, 0 };
                c.anchoredPosition = { 0, 0 };
                (void)c.WorldRect();                      // kept at the old size ...
                t.parent.Rect().sizeDelta = { 200, 100 }; // ... then the parent shrinks
            },
            { 100, 100, 200, 100 } },
        { "child re-parented", [](Tree& t) { t.child.SetParent(t.other); }, { 610, 620, 50, 30 } },
    };
    for (const Case& c : cases) {
        Tree t;
        ExpectRect(t.child.Rect().WorldRect(), { 110, 120, 50, 30 });
        c.apply(t);
        SCOPED_TRACE(c.change);
        ExpectRect(t.child.Rect().WorldRect(), c.expected);
        // Ray casts follow too.
        t.child.AddComponent<BoxCollider>();
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(c.expected.center(), hit));
        EXPECT_EQ(hit.gameObject(), &t.child);
    }
}

TEST(LayoutCache, DrawingAndTouchesSeeAMoveMadeBetweenFrames)
{
    Tree t;
    t.child.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({ 120, 130 }, hit));
    t.scene.Draw();
    t.parent.Rect().anchoredPosition = { 500, 900 };
    t.scene.Tick();
    EXPECT_FALSE(Physics::Raycast({ 120, 130 }, hit));
    EXPECT_TRUE(Physics::Raycast({ 520, 930 }, hit));
}

TEST(LayoutCache, ActiveInHierarchyAndHitsFollowAGrandparent)
{
    Tree t;
    GameObject& grandchild = TestScene::AddBox(t.child, "Grandchild", { 0, 0, 50, 30 });
    grandchild.AddComponent<BoxCollider>();
    RaycastHit hit;
    const Vector2 at { 120, 130 };
    ASSERT_TRUE(grandchild.ActiveInHierarchy());
    ASSERT_TRUE(Physics::Raycast(at, hit));

    t.parent.SetActive(false);
    EXPECT_FALSE(t.child.ActiveInHierarchy());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_FALSE(Physics::Raycast(at, hit));

    // Switching the child off and the grandparent back on leaves the child's branch off.
    t.child.SetActive(false);
    t.parent.SetActive(true);
    EXPECT_TRUE(t.parent.ActiveInHierarchy());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_FALSE(Physics::Raycast(at, hit));
    t.child.SetActive(true);
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(Physics::Raycast(at, hit));

    // Moved under an inactive object, then back out.
    t.other.SetActive(false);
    t.child.SetParent(t.other);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_FALSE(Physics::Raycast({ 620, 630 }, hit));
    t.child.SetParent(t.root);
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(Physics::Raycast({ 20, 30 }, hit));

    // A copy made under an inactive parent is inactive in the hierarchy, and wakes with it.
    GameObject& copy = GameObject::Instantiate(t.child, t.other);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_FALSE(copy.Child(0).ActiveInHierarchy());
    t.other.SetActive(true);
    EXPECT_TRUE(copy.Child(0).ActiveInHierarchy());
}

// Where each picture lands on the screen, in drawing order, told apart by colour:
// its rectangle, turn, mirroring and clip.
struct Drawn {
    std::uint8_t tag;
    ScreenRect rect;
    float rotation = 0;
    bool flipX = false, flipY = false, clip = false;
    ScreenRect clipRect;
};
std::vector<Drawn> DrawnPictures(TestScene& scene)
{
    std::vector<Drawn> drawn;
    for (const DrawCommand& command : scene.Draw())
        if (command.kind == DrawCommand::Kind::Rect)
            drawn.push_back({ command.color.r, command.rect, command.rotationDegrees, command.flipX, command.flipY, command.clip, command.clipRect });
    return drawn;
}
bool SameRect(const ScreenRect& a, const ScreenRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameDrawing(const Drawn& a, const Drawn& b)
{
    return a.tag == b.tag && SameRect(a.rect, b.rect) && a.rotation == b.rotation && a.flipX == b.flipX && a.flipY == b.flipY
        && a.clip == b.clip && SameRect(a.clipRect, b.clipRect);
}

// The draw walk keeps each object's place from the frame before; a change above
// an object between two frames must show as it does in a tree drawn for the first time.
TEST(LayoutCache, TheDrawnFrameFollowsEveryChangeAboveBetweenFrames)
{
    // Tree plus a picture on the parent (1), on the child (2), on a grandchild
    // stretched over the child (3) and on a box in Other of the parent's size (4).
    struct Pictured : Tree {
        GameObject& grandchild = TestScene::AddBox(child, "Grandchild", { 0, 0, 50, 30 });
        GameObject& twin = TestScene::AddBox(other, "Twin", { -300, -300, 400, 400 });
        Pictured()
        {
            RectTransform& g = grandchild.Rect();
            g.anchorMin = { 0, 0 };
            g.anchorMax = { 1, 1 };
            g.sizeDelta = { -10, -10 };
            g.anchoredPosition = { 5, 5 };
            const GameObject* pictured[] = { &parent, &child, &grandchild, &twin };
            for (std::uint8_t i = 0; i < 4; ++i)
                const_cast<GameObject*>(pictured[i])->AddComponent<Image>(Color { static_cast<std::uint8_t>(i + 1), 0, 0, 255 });
        }
    };
    struct Case {
        const char* change;
        std::function<void(Pictured&)> apply;
    };
    const Case cases[] = {
        { "grandparent moved", [](Pictured& t) { t.root.Rect().anchoredPosition = { 30, -40 }; } },
        { "grandparent scaled", [](Pictured& t) { t.root.Rect().localScale = { 0.5f, 2 }; } },
        { "grandparent turned", [](Pictured& t) { t.root.Rect().rotation = 90; } },
        { "grandparent mirrored", [](Pictured& t) { t.root.Rect().localScale = { -1, 1 }; } },
        { "parent turned a little by its animation", [](Pictured& t) { t.parent.Rect().animation.rotation = 15; } },
        { "window made taller", [](Pictured&) { Screen::SetSize(1080, 2400); } },
        { "parent moved", [](Pictured& t) { t.parent.Rect().anchoredPosition.x += 70; } },
        { "parent moved by its animation", [](Pictured& t) { t.parent.Rect().animation.position = { 0, 25 }; } },
        { "parent resized", [](Pictured& t) { t.parent.Rect().sizeDelta = { 80, 600 }; } },
        { "child resized: the stretched grandchild follows", [](Pictured& t) { t.child.Rect().SetWidth(300); } },
        { "parent's pivot moved", [](Pictured& t) { t.parent.Rect().pivot = { 0.5f, 0.5f }; } },
        { "child moved to a parent of the same size elsewhere", [](Pictured& t) { t.child.SetParent(t.twin); } },
        { "parent switched off, moved and back on",
            [](Pictured& t) {
                t.parent.SetActive(false);
                t.scene.Draw();
                t.parent.Rect().anchoredPosition = { 0, 0 };
                t.parent.SetActive(true);
            } },
        { "parent faded out, moved and faded in",
            [](Pictured& t) {
                t.parent.SetAlpha(0);
                t.scene.Draw();
                t.parent.Rect().anchoredPosition = { 40, 0 };
                t.parent.SetAlpha(1);
            } },
        { "parent drawn after the other branch", [](Pictured& t) { t.parent.SetAsLastSibling(); } },
        { "a mask added to the child cuts the grandchild", [](Pictured& t) { t.child.AddComponent<Mask>(); } },
        { "child moved while its parent moves too",
            [](Pictured& t) {
                t.root.Rect().anchoredPosition = { 1, 2 };
                t.child.Rect().anchoredPosition = { 3, 4 };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::vector<Drawn> fresh;
        Screen::Reset();
        {
            Pictured t;
            c.apply(t);
            fresh = DrawnPictures(t.scene);
        }
        Screen::Reset();
        Pictured t;
        const std::vector<Drawn> before = DrawnPictures(t.scene);
        c.apply(t);
        const std::vector<Drawn> after = DrawnPictures(t.scene);
        ASSERT_EQ(after.size(), fresh.size());
        bool moved = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].tag, fresh[i].tag) << i;
            EXPECT_FLOAT_EQ(after[i].rect.x, fresh[i].rect.x) << i;
            EXPECT_FLOAT_EQ(after[i].rect.y, fresh[i].rect.y) << i;
            EXPECT_FLOAT_EQ(after[i].rect.w, fresh[i].rect.w) << i;
            EXPECT_FLOAT_EQ(after[i].rect.h, fresh[i].rect.h) << i;
            EXPECT_FLOAT_EQ(after[i].rotation, fresh[i].rotation) << i;
            EXPECT_EQ(after[i].flipX, fresh[i].flipX) << i;
            EXPECT_EQ(after[i].clip, fresh[i].clip) << i;
            EXPECT_TRUE(SameRect(after[i].clipRect, fresh[i].clipRect)) << i;
            moved = moved || i >= before.size() || !SameDrawing(after[i], before[i]);
        }
        EXPECT_TRUE(moved) << "the change shows in the frame";
    }
    Screen::Reset();
}

// A clip cuts what lies under its object, from the next command on: not the object's
// own picture, and nothing drawn after its subtree, also when the clipping object is a
// leaf or its subtree is drawn from a walk that has drawn a frame before.
TEST(LayoutCache, AClipCutsOnlyTheSubtreeUnderIt)
{
    Tree t;
    GameObject& grandchild = TestScene::AddBox(t.child, "Grandchild", { 5, 5, 100, 100 });
    GameObject& leaf = TestScene::AddBox(t.parent, "Leaf", { 200, 200, 50, 50 });
    t.root.AddComponent<Image>(Color { 1, 0, 0, 255 });
    t.child.AddComponent<Image>(Color { 2, 0, 0, 255 });
    grandchild.AddComponent<Image>(Color { 3, 0, 0, 255 });
    leaf.AddComponent<Image>(Color { 4, 0, 0, 255 });
    t.other.AddComponent<Image>(Color { 5, 0, 0, 255 });
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 1) {
            t.child.AddComponent<Mask>();
            leaf.AddComponent<Mask>();
        }
        if (frame == 2)
            t.parent.Rect().anchoredPosition.x += 30; // the clip moves with the child
        const auto drawn = DrawnPictures(t.scene);
        ASSERT_EQ(drawn.size(), 5u);
        const ScreenRect child = drawn[1].rect; // the child's own picture: its rectangle on the screen
        ASSERT_EQ(drawn[1].tag, 2);
        for (const Drawn& d : drawn) {
            const bool cut = frame > 0 && d.tag == 3;
            EXPECT_EQ(d.clip, cut) << "picture " << int(d.tag);
            EXPECT_TRUE(SameRect(d.clipRect, cut ? child : ScreenRect {})) << "picture " << int(d.tag);
        }
    }
}

// The walks learn which objects hold nothing to draw or touch; a component added
// afterwards is drawn and takes touches from the next frame.
TEST(LayoutCache, AComponentAddedToAnObjectTheWalksPassedOverIsDrawnAndTouched)
{
    struct Quiet : Behaviour { };
    Tree t;
    t.child.AddComponent<Quiet>();
    t.scene.Draw();
    t.scene.Tap({ 120, 130 });
    ASSERT_TRUE(DrawnPictures(t.scene).empty());

    t.child.AddComponent<Image>(Color { 9, 0, 0, 255 });
    int clicks = 0;
    t.child.AddComponent<Button>([&clicks] { ++clicks; });
    const auto drawn = DrawnPictures(t.scene);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].tag, 9);
    t.scene.Tap({ 120, 130 });
    EXPECT_EQ(clicks, 1);
}

TEST(LayoutCache, DestroyedAndCopiedCollidersComeAndGo)
{
    Tree t;
    t.child.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({ 120, 130 }, hit));

    GameObject& copy = GameObject::Instantiate(t.child, t.other);
    ASSERT_TRUE(Physics::Raycast({ 620, 630 }, hit));
    EXPECT_EQ(hit.gameObject(), &copy);

    // Queued for the end of the frame: from that moment it is no longer hit.
    GameObject::Destroy(&t.child);
    EXPECT_FALSE(Physics::Raycast({ 120, 130 }, hit));
    t.scene.Tick();
    EXPECT_FALSE(Physics::Raycast({ 120, 130 }, hit));
    EXPECT_TRUE(Physics::Raycast({ 620, 630 }, hit));
    GameObject::Destroy(&t.other);
    t.scene.Tick();
    EXPECT_FALSE(Physics::Raycast({ 620, 630 }, hit));
    EXPECT_TRUE(t.scene.engine().Colliders().empty());

    // A template outside the tree is never hit, though its collider exists.
    GameObject templ("Template");
    TestScene::AddBox(templ, "Area", { 0, 0, 1080, 1920 }).AddComponent<BoxCollider>();
    EXPECT_FALSE(Physics::Raycast({ 500, 500 }, hit));
}

TEST(LayoutCache, TheTopmostColliderWinsAsTheOrderChanges)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    root.Rect().anchorMin = root.Rect().anchorMax = root.Rect().pivot = { 0, 0 };
    GameObject& back = TestScene::AddBox(root, "Back", { 0, 0, 500, 500 });
    GameObject& front = TestScene::AddBox(root, "Front", { 0, 0, 500, 500 });
    GameObject& onBack = TestScene::AddBox(back, "OnBack", { 0, 0, 100, 100 });
    BoxCollider& backArea = back.AddComponent<BoxCollider>();
    BoxCollider& frontArea = front.AddComponent<BoxCollider>();
    // Added before the parent's own collider, still drawn over it.
    onBack.AddComponent<BoxCollider>();
    GameObject& later = scene.AddRoot("Later");
    later.Rect().anchorMin = later.Rect().anchorMax = later.Rect().pivot = { 0, 0 };
    later.Rect().sizeDelta = { 50, 50 };
    BoxCollider& laterArea = later.AddComponent<BoxCollider>();

    RaycastHit hit;
    auto hitAt = [&](Vector2 p) { return Physics::Raycast(p, hit) ? hit.collider : nullptr; };
    EXPECT_EQ(hitAt({ 200, 200 }), &frontArea);
    EXPECT_EQ(hitAt({ 20, 20 }), &laterArea); // a later root is over everything before it
    front.SetAsFirstSibling();
    EXPECT_EQ(hitAt({ 200, 200 }), &backArea);
    EXPECT_EQ(hitAt({ 70, 70 }), onBack.GetComponent<BoxCollider>());
    later.SetActive(false);
    EXPECT_EQ(hitAt({ 20, 20 }), onBack.GetComponent<BoxCollider>());
    // Two colliders on one object: the one added last is on top.
    BoxCollider& second = back.AddComponent<BoxCollider>();
    EXPECT_EQ(hitAt({ 200, 200 }), &second);
    front.SetSiblingIndex(5);
    EXPECT_EQ(hitAt({ 200, 200 }), &frontArea);
}

} // namespace
} // namespace engine
