/*
 * Opens the progression map from the HUD with the player's record set to a chosen place, then
 * checks what is drawn on it and how it scrolls. Layout gives canvas rectangles with y up, while
 * drawn ink is measured in picture pixels with y down, so AsCanvas converts the ink before Overlap
 * or Inside compares the two. The wheel test goes on to the upgrade list, which needs the map
 * closed first.
 */
#include "scene/ScreenFixture.h"

#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "onboarding/JourneyImageScript.h"
#include "onboarding/ProgressionMapScript.h"

namespace {

using engine::CanvasRect;

// Half a unit of slack on each side keeps float rounding in the layout from failing a rectangle
// that just touches the edge.
bool Inside(const CanvasRect& inner, const CanvasRect& outer)
{
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f
        && inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// An ink box as a canvas rectangle (y up), to compare with the layout.
CanvasRect AsCanvas(const engine::test::Picture::Ink& ink)
{
    // Ink bounds include their last pixel, hence the + 1 in the sizes and the - 1 in y. Ink in
    // rows 100 to 149 gets height 50 and its lower edge at CanvasHeight - 150, which puts its top
    // at CanvasHeight - 100.
    return { static_cast<float>(ink.minX), engine::CanvasHeight - static_cast<float>(ink.maxY) - 1,
        static_cast<float>(ink.maxX - ink.minX + 1), static_cast<float>(ink.maxY - ink.minY + 1) };
}

class MapScreen : public ScreenFixture {
protected:
    // The player at the first meal of `zone`, having reached `farthest`, opens the map.
    void OpenMapAt(int zone, int farthest)
    {
        // From the second call in a test on, the running game is paused before its scene goes, and
        // Start then begins anew.
        if (scene) {
            player()->OnApplicationPause(true);
            scene.reset();
        }
        Start();
        // Start comes first so that there is a record to write, and Restart follows so that the
        // game comes up from it. Zone 5 begins at meal 4 * 50 + 1 = 201.
        record().mealNumb = (zone - 1) * 50 + 1;
        record().zoneNumber = zone;
        record().farthesLocation = farthest;
        Restart();
        Seconds(1); // the skipped story leaves
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/MapButton")));
        scene->Tick(5);
        ASSERT_TRUE(panels()->progressionPanel->ActiveInHierarchy());
    }
    // Looked up at each use, since OpenMapAt replaces the scene and a kept pointer would outlive
    // its map.
    ProgressionMapScript* map() { return ProgressionMapScript::Instance; }
    // The window the content scrolls in: the wheel moves the content's anchored position, and
    // tiles are judged against this parent's rectangle.
    engine::GameObject& view() { return *map()->contentTrans->Parent(); }
};

// Each tile in view shows its name clear of its picture and of the "Eat more"
// line, and the badge sits on the current tile, whole, inside the map.
TEST_F(MapScreen, NamesPicturesAndTheBadgeKeepApart)
{
    for (auto [zone, farthest] : { std::pair { 1, 1 }, { 5, 8 }, { 20, 20 } }) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        ASSERT_NO_FATAL_FAILURE(OpenMapAt(zone, farthest));
        const CanvasRect shown = view().Rect().WorldRect();
        int checked = 0;
        for (auto* tile : map()->journeyScripts) {
            const auto place = tile->gameObject().Rect().WorldRect();
            // A tile cut by the window's edge would have its ink cut too, so only whole tiles
            // count; the minimum of 3 below keeps the loop from passing with nothing checked.
            if (!Inside(place, shown))
                continue;
            auto* name = tile->nameTrans->Find("Text");
            ASSERT_NE(name, nullptr);
            const auto nameInk = InkOf(*name);
            ASSERT_GT(nameInk.count, 0) << tile->gameObject().Name() << ": its name is not drawn";
            EXPECT_FALSE(Overlap(AsCanvas(nameInk), tile->locationImage->gameObject().Rect().WorldRect()))
                << tile->gameObject().Name() << ": the name is drawn over the picture";
            if (tile->eatMoreText->ActiveSelf()) {
                const auto eatMore = InkOf(*tile->eatMoreText);
                EXPECT_FALSE(Overlap(AsCanvas(nameInk), AsCanvas(eatMore)))
                    << tile->gameObject().Name() << ": the name is drawn over \"Eat more to get here\"";
            }
            ++checked;
        }
        EXPECT_GE(checked, 3) << "tiles in view";

        auto& current = map()->journeyScripts[static_cast<std::size_t>(zone - 1)]->gameObject();
        const auto badge = map()->badgeTrans->Rect().WorldRect();
        EXPECT_TRUE(Inside(badge, current.Rect().WorldRect())) << "the badge is not on the current tile";
        EXPECT_TRUE(Inside(current.Rect().WorldRect(), shown)) << "the current tile is cut by the map's edge";
        const auto badgeInk = InkOf(*map()->badgeTrans);
        EXPECT_TRUE(Inside(AsCanvas(badgeInk), badge)) << "the badge draws outside its place";
        // A clipped badge would still pass the Inside check, as less ink fits more easily; the
        // amount of ink catches it.
        EXPECT_GT(badgeInk.count, 2000) << "the badge is cut";
    }
}

// The mouse wheel scrolls the map up and down and the upgrade list sideways.
TEST_F(MapScreen, TheWheelScrollsTheMapAndTheUpgradeList)
{
    ASSERT_NO_FATAL_FAILURE(OpenMapAt(1, 1));
    const float top = map()->contentTrans->Rect().anchoredPosition.y;
    const auto middle = view().Rect().WorldRect().center();
    scene->Wheel(middle, { 0, -2 }); // towards the later places
    const float down = map()->contentTrans->Rect().anchoredPosition.y;
    EXPECT_GT(down, top + 100) << "the wheel does not scroll the map";
    // One step back after two forward, so the content only has to sit lower than `down`, not
    // return to `top`.
    scene->Wheel(middle, { 0, 1 });
    EXPECT_LT(map()->contentTrans->Rect().anchoredPosition.y, down);

    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, panels()->progressionPanel->Find("CloseButton")));
    scene->Tick(5);
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
    scene->Tick(5);
    auto* list = panels()->bottomPanelsScroolRects[0];
    ASSERT_NE(list, nullptr);
    const float start = list->horizontalNormalizedPosition();
    // The wheel still turns vertically here, though the list moves sideways: a negative y must
    // raise the horizontal position.
    scene->Wheel(list->gameObject().Rect().WorldRect().center(), { 0, -3 });
    EXPECT_GT(list->horizontalNormalizedPosition(), start + 0.01f) << "the wheel does not scroll the upgrade list";
}

} // namespace
