#include "scene/ScreenFixture.h"

#include <string>

namespace {

using engine::CanvasRect;

class BestiesScreen : public ScreenFixture {
protected:
    engine::GameObject* Find(const std::string& path) { return scene->engine().Find("GameScene/" + path); }
};

// A phone screen and desktop windows, the menu beside the table on the last two.
inline constexpr ScreenShape Shapes[] = {
    { "design", 1080, 1920 },
    { "tall", 1080, 2400 },
    { "wide", 1536, 2048 },
    { "16x10-1280x800", 1280, 800 },
    { "resized-1000x600", 1000, 600 },
};

// The Jewels the besties panel counts stand in it clear of both cards, so neither
// card's corner is covered and the count is read whole; the cards stay in the panel.
TEST_F(BestiesScreen, TheJewelCountStandsClearOfTheCards)
{
    for (const ScreenShape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Screen::SetSize(shape.width, shape.height);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Restart());
        Seconds(1);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Find("HUD/BestiesButton")));
        scene->Tick(5);
        auto* panel = Find("HUD/BottomMenu/Body/BestiesPanel");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->ActiveInHierarchy());
        auto* counter = panel->Find("Jewels");
        ASSERT_NE(counter, nullptr);
        const CanvasRect count = counter->Rect().WorldRect();
        const CanvasRect room = panel->Rect().WorldRect();
        EXPECT_LE(count.y + count.height, room.y + room.height + 0.5f) << "the count reaches out of the panel's top";
        for (const char* name : { "Bestie0", "Bestie1" }) {
            auto* card = panel->Find(name);
            ASSERT_NE(card, nullptr) << name;
            const CanvasRect place = card->Rect().WorldRect();
            EXPECT_FALSE(Overlap(count, place)) << "the count covers " << name;
            EXPECT_GE(place.y, room.y - 0.5f) << name << " reaches down out of the panel, over the tabs";
        }
    }
    scene.reset();
}

} // namespace
