/*
 * Starts the game at four screen sizes, opens the upgrade list with a tap on its tab and examines
 * the bulk-buy switch there. Layout rectangles tell whether it overlaps its neighbours, drawn ink
 * whether its labels can be read, and taps whether a segment sets the mode in BulkBuy and shows
 * its mark. The scene is dropped after each size, while the mode is forgotten only around the
 * whole test.
 */
#include "scene/ScreenFixture.h"

#include "engine/Screen.h"
#include "ui/BulkBuy.h"
#include "ui/UpgradeButtonScript.h"

#include <array>

namespace {

using engine::CanvasRect;
using engine::Screen;

constexpr const char* Panel = "GameScene/HUD/BottomMenu/Body/UpgradePanel/";

class BulkSwitch : public ScreenFixture {
protected:
    void SetUp() override
    {
        // Forgotten before the base fixture sets up and again after it tears down, so no mode from
        // another test is there at the start and none chosen here stays behind.
        BulkBuy::ForgetMode();
        ScreenFixture::SetUp();
    }
    void TearDown() override
    {
        ScreenFixture::TearDown();
        BulkBuy::ForgetMode();
    }
    void OpenListOn(int width, int height)
    {
        // The size is set before Start, so the scene comes up in that shape. Callers wrap this
        // helper in ASSERT_NO_FATAL_FAILURE too, because a fatal failure inside it ends only the
        // helper.
        Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Start());
        Seconds(1); // the skipped story leaves
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
        scene->Tick(10);
    }
    engine::GameObject& Object(const std::string& path)
    {
        auto* object = scene->engine().Find(path);
        // A fatal assertion needs a void function, so EXPECT reports the path here; callers must
        // pass one that exists.
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
};

// On the design's screen and on each shape the screen fitting serves, every segment
// of the switch is shown, readable, within reach and uncovered, and a tap on it
// chooses its mode; it shares no space with the list's rows, the tabs or the close button.
TEST_F(BulkSwitch, EverySegmentIsInReachAndClearOfTheListOnEveryScreen)
{
    // Hides engine::Screen inside this test; the sizes reach the engine through OpenListOn.
    struct Screen {
        const char* name;
        int width, height;
    };
    // The third shape, 1200 / 2100 = 0.571, falls between 9:16 (0.5625) and 3:4 (0.75).
    const Screen screens[] = {
        { "bulk-design-9x16", 1080, 1920 },
        { "bulk-tall-9x20", 1080, 2400 },
        { "bulk-between", 1200, 2100 },
        { "bulk-wide-3x4", 1536, 2048 },
    };
    struct Segment {
        const char* name;
        BulkMode mode;
    };
    // Max first: a tap on x1 then shows a change.
    const std::array<Segment, 3> segments = { { { "ModeMax", BulkMode::Max }, { "Mode10", BulkMode::Ten }, { "Mode1", BulkMode::One } } };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(OpenListOn(s.width, s.height));
        Shot(s.name);
        const CanvasRect column = Object(std::string(Panel) + "BulkSwitch").Rect().WorldRect();
        std::vector<std::pair<std::string, CanvasRect>> others = {
            { "the list", Object(std::string(Panel) + "List").Rect().WorldRect() },
            { "the upgrades tab", Object("GameScene/HUD/BottomMenu/Tabs/Tab0").Rect().WorldRect() },
            { "the squad tab", Object("GameScene/HUD/BottomMenu/Tabs/Tab1").Rect().WorldRect() },
            { "the close button", Object("GameScene/HUD/BottomMenu/Body/ExitBottomPanelsButton").Rect().WorldRect() },
        };
        for (int n : { 0, 1, 2 })
            others.emplace_back("row " + std::to_string(n), ui()->upgradeButtonsScripts[static_cast<std::size_t>(n)]->gameObject().Rect().WorldRect());
        for (const auto& [what, rect] : others)
            EXPECT_FALSE(Overlap(column, rect)) << "the switch overlaps " << what;

        for (const Segment& segment : segments) {
            auto& button = Object(std::string(Panel) + "BulkSwitch/" + segment.name);
            const auto ink = InkOf(*button.Find("Label"), 0);
            EXPECT_GT(ink.count, 30) << segment.name << " has no label to read";
            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &button));
            scene->Tick();
            EXPECT_EQ(BulkBuy::Instance->Mode(), segment.mode) << segment.name;
            EXPECT_TRUE(button.Find("Selected")->ActiveSelf()) << segment.name;
        }

        // In x10 each row tells its gain, clear of what the row already shows.
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &Object(std::string(Panel) + "BulkSwitch/Mode10")));
        // The loop ended on Mode1, so this tap is a change of mode as well.
        scene->Tick();
        Shot(std::string(s.name) + "-x10");
        for (int n : { 0, 1 }) {
            auto& card = ui()->upgradeButtonsScripts[static_cast<std::size_t>(n)]->gameObject();
            auto& badge = *card.Find("LevelGain");
            EXPECT_TRUE(badge.ActiveInHierarchy()) << n;
            EXPECT_GT(InkOf(badge, 0).count, 30) << n;
            // A part that the card does not have is skipped.
            for (const char* part : { "Name", "Level", "Value", "UpgradeButton", "FavoriteButton" })
                if (auto* other = card.Find(part)) {
                    EXPECT_FALSE(Overlap(badge.Rect().WorldRect(), other->Rect().WorldRect())) << "row " << n << ": the gain covers " << part;
                }
        }
        scene.reset();
    }
}

} // namespace
