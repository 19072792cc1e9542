/*
 * Checks that the HUD strip's three amounts stay clear of the icons and inside the strip, on a
 * portrait and a landscape screen and in three notations. Each shape gets a fresh game; the
 * notation is picked through the settings panel as a player would, and only then are amounts
 * pushed into the UI, so the labels are written under that choice. The bounds of each label's
 * drawn ink, not its layout box, are then compared with the strip and the icons.
 */
#include "scene/ScreenFixture.h"

#include "engine/Screen.h"
#include "engine/Text.h"

#include <string>

namespace {

using engine::GameObject;

constexpr const char* Strip = "GameScene/HUD/BitePowerAndBPS";
// Ends in a slash so a child's name can be appended directly; Strip has none, and its users add
// their own.
constexpr const char* Card = "GameScene/Panels/SettingsPanel/Card/";

class HudNumbers : public ScreenFixture {
protected:
    GameObject& Object(const std::string& path)
    {
        auto* object = scene->engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void ChooseNotation(const std::string& segment)
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &Object("GameScene/HUD/SettingsButton")));
        Seconds(0.5f);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &Object(Card + segment)));
        scene->Tick();
        ASSERT_TRUE(Object(Card + segment + "/Selected").ActiveSelf());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, &Object(std::string(Card) + "CloseButton")));
        Seconds(0.5f);
    }
};

// However long the Bite Power, BPS and Koins a second read in the chosen style, each
// is drawn within its own third of the strip: over no icon and not past the strip's ends.
TEST_F(HudNumbers, LongNumbersStayBesideTheirIconsInEveryNotation)
{
    const ScreenShape shapes[] = { { "portrait", 1080, 1920 }, { "landscape", 1920, 1080 } };
    // Each amount is a mantissa times 1000 to its group count: 24.5 with 3 groups is 24.5 x 1000^3
    // = 2.45e10.
    struct Numbers {
        float bite;
        int biteGroups; // thousands to the power of
        float bps;
        int bpsGroups;
        float koins;
        int koinsGroups;
    };
    const Numbers amounts[] = {
        { 1.36f, 1, 5.46f, 1, 5.46f, 1 }, // 1.36e3 / 5.46e3 / 5.46e3/s
        { 1.18f, 4, 24.5f, 3, 4.96f, 3 }, // 1.18e12 / 2.45e10 / 4.96e9/s
    };
    const char* segments[] = { "NotationEngineering", "NotationSuffixes", "NotationScientific" };
    const char* pairs[][2] = { { "BitePower", "BiteIcon" }, { "BPS", "BpsIcon" }, { "KoinsPerSecond", "KoinsPerSecondIcon" } };

    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The old game ends before its folder is emptied, so the next shape starts without the
        // last one's save.
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_NO_FATAL_FAILURE(StartOn(shape.width, shape.height));
        for (const char* segment : segments) {
            SCOPED_TRACE(segment);
            ASSERT_NO_FATAL_FAILURE(ChooseNotation(segment));
            for (const Numbers& n : amounts) {
                ui()->UpdateTapDamage(n.bite, n.biteGroups);
                ui()->UpdateTotalDPSDamage(n.bps, n.bpsGroups);
                ui()->UpdateKoinsPerSecond(n.koins, n.koinsGroups);
                SCOPED_TRACE(ui()->tapDmgTotalText->text() + " / " + ui()->dpsDmgTotalText->text() + " / "
                    + ui()->koinsPerSecondText->text());
                const auto strip = OnScreen(Object(Strip));
                for (const auto& [label, icon] : pairs) {
                    auto& number = Object(std::string(Strip) + "/" + label);
                    const auto ink = InkOf(number);
                    // Without any ink the bounds below would mean nothing.
                    ASSERT_GT(ink.count, 0) << label << " shows nothing";
                    EXPECT_GE(ink.minX, strip.x) << label << " leaves the strip";
                    EXPECT_LE(ink.maxX, strip.x + strip.w) << label << " leaves the strip";
                    EXPECT_GE(ink.minY, strip.y) << label << " leaves the strip";
                    EXPECT_LE(ink.maxY, strip.y + strip.h) << label << " leaves the strip";
                    // Every label is held against all three icons, since a long number could reach
                    // a neighbour's.
                    for (const auto& [other, picture] : pairs) {
                        const auto r = OnScreen(Object(std::string(Strip) + "/" + picture));
                        // A gap on one axis is enough, but it must be real: ink ending at 300
                        // beside an icon starting at 300 counts as touching.
                        const bool apart = ink.maxX < r.x || r.x + r.w < ink.minX || ink.maxY < r.y || r.y + r.h < ink.minY;
                        EXPECT_TRUE(apart) << label << " is drawn over " << picture;
                    }
                }
            }
        }
    }
    scene.reset();
}

} // namespace
