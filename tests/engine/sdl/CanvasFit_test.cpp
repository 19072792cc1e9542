/*
 * Checks how a window's output is mapped to the canvas, which keeps its aspect and is centred
 * between bars. The first test maps points inwards; the second maps a rect outwards and clamps
 * points, and must agree on scale and offset.
 */
#include "engine/sdl/CanvasFit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FitCase {
    const char* name;
    float outputW, outputH;
    float pointX, pointY;                // in the output
    std::optional<CanvasPoint> expected; // in the canvas
};

TEST(CanvasFit, MapsOutputPointsIntoTheLetterboxedCanvas)
{
    // The wide window shows the numbers: 960 / 1920 gives a scale of 0.5, so the canvas takes 540
    // of the 1000 pixels and starts at (1000 - 540) / 2 = 230. Left and top edges belong to the
    // canvas, right and bottom edges do not.
    const FitCase cases[] = {
        { "default window, top-left", 540, 960, 0, 0, CanvasPoint { 0, 0 } },
        { "default window, middle", 540, 960, 270, 480, CanvasPoint { 540, 960 } },
        { "full size is one to one", 1080, 1920, 1079, 1919, CanvasPoint { 1079, 1919 } },
        { "wide window has bars at the sides", 1000, 960, 230, 0, CanvasPoint { 0, 0 } },
        { "wide window, inside", 1000, 960, 500, 480, CanvasPoint { 540, 960 } },
        { "wide window, left bar", 1000, 960, 229, 480, std::nullopt },
        { "wide window, right bar", 1000, 960, 771, 480, std::nullopt },
        { "tall window has bars above and below", 540, 1160, 270, 100, CanvasPoint { 540, 0 } },
        { "tall window, top bar", 540, 1160, 270, 99, std::nullopt },
        { "tall window, bottom bar", 540, 1160, 270, 1060, std::nullopt },
        { "outside the window", 540, 960, -1, 10, std::nullopt },
        { "right edge is outside", 540, 960, 540, 10, std::nullopt },
    };
    for (const auto& c : cases) {
        const CanvasFit fit = CanvasFit::ForOutput(c.outputW, c.outputH);
        const auto got = fit.ToCanvas(c.pointX, c.pointY);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-3) << c.name;
            EXPECT_NEAR(got->y, c.expected->y, 1e-3) << c.name;
        }
    }
}

TEST(CanvasFit, OutputRectsAndClampingAgreeWithTheMapping)
{
    const CanvasFit fit = CanvasFit::ForOutput(1000, 960);
    const ScreenRect area = fit.CanvasArea();
    EXPECT_FLOAT_EQ(area.x, 230);
    EXPECT_FLOAT_EQ(area.y, 0);
    EXPECT_FLOAT_EQ(area.w, 540);
    EXPECT_FLOAT_EQ(area.h, 960);
    const ScreenRect r = fit.ToOutput({ 100, 200, 300, 400 });
    EXPECT_FLOAT_EQ(r.x, 280);
    EXPECT_FLOAT_EQ(r.y, 100);
    EXPECT_FLOAT_EQ(r.w, 150);
    EXPECT_FLOAT_EQ(r.h, 200);
    // Clamping brings points in the bars to the nearest canvas edge, and the far edge is the last
    // pixel: 999 gives (999 - 230) / 0.5 = 1538, which becomes 1079.
    EXPECT_EQ(fit.ToCanvasClamped(0, 480), (CanvasPoint { 0, 960 }));
    EXPECT_EQ(fit.ToCanvasClamped(999, 2000), (CanvasPoint { CanvasWidth - 1, CanvasHeight - 1 }));
}

} // namespace
} // namespace engine
