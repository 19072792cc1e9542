#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The real time that passed is played whole, in steps short enough for the game,
// however long the loop slept; only a machine that slept for seconds drops time.
TEST(FramePacer, TheTimePassedIsPlayedWholeInShortSteps)
{
    struct Case {
        double elapsed;
        int count;
        double played;
    };
    const Case cases[] = {
        { 1.0 / 60, 1, 1.0 / 60 },
        { 0.1, 1, 0.1 },
        { 0.1001, 2, 0.1001 },
        { 0.25, 3, 0.25 }, // a calm frame
        { 1.0, 10, 1.0 },
        { 5.0, 50, 5.0 },
        { 60.0, 50, 5.0 }, // a machine that slept
        { 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const auto steps = FramePacer::StepsFor(c.elapsed);
        EXPECT_EQ(steps.count, c.count);
        EXPECT_LE(steps.step, FramePacer::MaxStep + 1e-6f);
        EXPECT_NEAR(steps.count * static_cast<double>(steps.step), c.played, 1e-6);
    }
}

// A frame is drawn when what it shows differs from the last one drawn (a colour, a
// place, a letter), or when the window lost its picture; the same look is not drawn again.
TEST(FramePacer, OnlyAChangedLookIsDrawn)
{
    std::vector<DrawCommand> frame(2);
    frame[0].rect = { 0, 0, 100, 100 };
    frame[1].kind = DrawCommand::Kind::Text;
    std::string text = "10";
    frame[1].text = text;
    FramePacer pacer;
    double now = 0;
    auto draws = [&](bool forced = false) { return pacer.ShouldDraw(FramePacer::LookOf(frame), forced, now += 0.016); };
    EXPECT_TRUE(draws()) << "the first frame";
    EXPECT_FALSE(draws()) << "the same look";
    frame[0].color.a = 254;
    EXPECT_TRUE(draws()) << "a colour changed";
    frame[0].rect.x = 1;
    EXPECT_TRUE(draws()) << "moved";
    std::string other = "11";
    frame[1].text = other;
    EXPECT_TRUE(draws()) << "a letter changed";
    EXPECT_FALSE(draws());
    EXPECT_TRUE(draws(true)) << "the window lost its picture";
    frame.pop_back();
    EXPECT_TRUE(draws()) << "something went";
    EXPECT_EQ(pacer.FramesDrawn(), 6);
}

// Frames follow the display while the screen moves or the player acts; a window
// that is hidden, a look that has stayed the same, or a game the panel holds still
// wait a calm while, but never within a moment of an input.
TEST(FramePacer, TheLoopWaitsACalmWhileOnlyWhenNothingMoves)
{
    constexpr double Refresh = 1.0 / 60;
    std::vector<DrawCommand> frame(1);
    FramePacer pacer;
    pacer.ShouldDraw(FramePacer::LookOf(frame), false, 0);
    struct Case {
        const char* what;
        double now;
        bool visible, calm;
        double wait;
    };
    const Case cases[] = {
        { "a look just drawn", 0.1, true, false, Refresh },
        { "a look unchanged half a second", 0.6, true, false, FramePacer::CalmSeconds },
        { "hidden", 0.1, false, false, FramePacer::CalmSeconds },
        { "a pausing panel", 0.1, true, true, FramePacer::CalmSeconds },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(pacer.WaitSeconds(Refresh, 0, c.visible, c.calm, c.now), c.wait) << c.what;
    EXPECT_DOUBLE_EQ(pacer.WaitSeconds(Refresh, 0.01, true, false, 0.1), Refresh - 0.01) << "the frame's own time counts";
    pacer.Input(1.0);
    EXPECT_DOUBLE_EQ(pacer.WaitSeconds(Refresh, 0, true, true, 1.2), Refresh) << "just after a tap";
    EXPECT_DOUBLE_EQ(pacer.WaitSeconds(Refresh, 0, true, true, 1.6), FramePacer::CalmSeconds);
    EXPECT_DOUBLE_EQ(pacer.WaitSeconds(Refresh, 0, false, false, 1.2), FramePacer::CalmSeconds) << "hidden, even just after a tap";
}

} // namespace
} // namespace engine
