/*
 * Checks by raw pixels that a painter's two shortcuts, redrawing only changed areas and copying
 * shapes it drew before, give the picture a plain full draw gives. Most tests build a list of
 * commands on a 1080 by 1920 canvas, alter it in place and send it through one helper that draws
 * it with both painters. The kept painter's last frame and pixels are the ground for its next, so
 * the order of frames matters. The shape test leaves those two outputs aside and opens a pair of
 * its own for each pixel format.
 */
#include "engine/sdl/SdlPainter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace engine {
namespace {

// A window's picture kept between frames, drawn only where it changes, must be the
// very picture a whole redraw gives. Two painters draw the same frames: one
// changes its output in place, the other clears and draws everything.
class PainterChanges : public ::testing::Test {
protected:
    // Half the canvas in each direction, so two canvas units make one pixel: the meal, 400 units
    // wide at 340, covers pixels 170 to 369. Moving it an odd number of units shifts it by half a
    // pixel.
    static constexpr int Width = 540, Height = 960;

    struct Output {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<SdlPainter> painter;
    };
    // ASSERT macros leave the function with a plain return, so this must be void and hands its
    // result back through out. The software renderer writes into the surface's memory, where the
    // tests read it without a window.
    static void Open(Output& out, int width = Width, int height = Height, Uint32 format = SDL_PIXELFORMAT_RGB888)
    {
        out.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        out.renderer = SDL_CreateSoftwareRenderer(out.surface);
        ASSERT_NE(out.renderer, nullptr) << SDL_GetError();
        std::string error;
        out.painter = SdlPainter::Create(out.renderer, FontPaths {}, error);
        ASSERT_NE(out.painter, nullptr) << error;
    }
    static void Close(Output& out)
    {
        // The painter holds textures of the renderer, so it goes while the renderer still exists,
        // and the renderer goes before the surface it draws into.
        out.painter.reset();
        SDL_DestroyRenderer(out.renderer);
        SDL_FreeSurface(out.surface);
    }
    void SetUp() override
    {
        Open(m_kept);
        Open(m_whole);
    }
    void TearDown() override
    {
        Close(m_kept);
        Close(m_whole);
    }

    // Draws a frame both ways; returns the changed area in output pixels.
    long long Frame(const std::vector<DrawCommand>& commands)
    {
        // Fills m_changed with the areas drawn again. SDL may queue render calls, so both
        // renderers are flushed before the surfaces are compared.
        m_kept.painter->DrawChanges(commands, Width, Height, m_changed);
        SDL_RenderFlush(m_kept.renderer);
        m_whole.painter->Draw(commands, Width, Height);
        SDL_RenderFlush(m_whole.renderer);
        long long area = 0;
        for (const SDL_Rect& r : m_changed) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, Width);
            EXPECT_LE(r.y + r.h, Height);
            area += static_cast<long long>(r.w) * r.h;
        }
        return area;
    }
    // The first row and column where the two pictures differ, or nothing.
    std::string Difference() const
    {
        for (int y = 0; y < Height; ++y) {
            const auto* a = static_cast<const std::uint8_t*>(m_kept.surface->pixels) + y * m_kept.surface->pitch;
            const auto* b = static_cast<const std::uint8_t*>(m_whole.surface->pixels) + y * m_whole.surface->pitch;
            if (std::memcmp(a, b, Width * 4) == 0)
                continue;
            int x = 0;
            // Needs no bound: the row is known to differ, so the search stops before Width.
            while (std::memcmp(a + x * 4, b + x * 4, 4) == 0)
                ++x;
            return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
        return "";
    }

    Output m_kept, m_whole;
    std::vector<SDL_Rect> m_changed;
};

DrawCommand Box(ScreenRect rect, Color color, float radius = 0, float degrees = 0)
{
    DrawCommand c;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = radius;
    c.rotationDegrees = degrees;
    return c;
}

DrawCommand Picture(ScreenRect rect, std::string_view emoji, float degrees = 0)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Emoji;
    c.rect = rect;
    c.text = emoji;
    c.rotationDegrees = degrees;
    return c;
}

DrawCommand Words(ScreenRect rect, std::string_view text, float size = 64, float degrees = 0)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = rect;
    c.text = text;
    c.fontSize = size;
    c.color = { 60, 30, 20, 255 };
    c.rotationDegrees = degrees;
    return c;
}

// A screen like the game's: a sky, a table, a meal over them, counters, a list cut to its view.
std::vector<DrawCommand> Screen()
{
    // The tests reach into this list by index, so its order matters: 0 sky, 1 table, 2 counter
    // panel, 3 coin, 4 counter text, 5 meal, 6 rising number, then from 7 on a box and a text for
    // each of four rows. Later commands lie over earlier ones.
    std::vector<DrawCommand> s;
    s.push_back(Box({ 0, 0, 1080, 1920 }, { 250, 225, 230, 255 }));
    s.push_back(Box({ 0, 1250, 1080, 670 }, { 70, 55, 50, 255 }));
    s.push_back(Box({ 30, 40, 1020, 140 }, { 255, 255, 255, 150 }, 30));
    s.push_back(Picture({ 50, 60, 100, 100 }, "🪙"));
    s.push_back(Words({ 160, 60, 400, 100 }, "748K", 72));
    s.back().align = TextAlign::Left;
    s.back().bold = true;
    s.push_back(Picture({ 340, 700, 400, 400 }, "🍣"));
    s.push_back(Words({ 200, 500, 680, 120 }, "+1.25K", 80));
    s.back().outlineColor = { 255, 255, 255, 220 };
    s.back().outlineWidth = 5;
    // The view ends at 1380 + 420 = 1800, so the third box, 1700 to 1830, is cut by it and the
    // fourth, from 1850, starts out wholly hidden.
    for (int i = 0; i < 4; ++i) {
        s.push_back(Box({ 60, 1400.0f + 150 * i, 960, 130 }, { 120, 80, 60, 255 }, 20));
        s.back().clip = true;
        s.back().clipRect = { 40, 1380, 1000, 420 };
        s.push_back(Words({ 100, 1410.0f + 150 * i, 880, 110 }, "Fork <b>level 12</b>", 48));
        s.back().richText = true;
        s.back().clip = true;
        s.back().clipRect = { 40, 1380, 1000, 420 };
    }
    return s;
}

// The changes pile up: a step starts from the commands and pixels the steps before it left, so
// moving or removing one alters what the later ones test.
TEST_F(PainterChanges, EveryKindOfChangeGivesTheWholeRedrawsPicture)
{
    // Each step changes the frame before it as a game frame does.
    const std::vector<std::pair<const char*, std::function<void(std::vector<DrawCommand>&)>>> steps = {
        { "nothing changes", [](auto&) {} },
        { "the meal moves a little", [](auto& s) { s[5].rect.x += 7.3f; } },
        { "the meal turns", [](auto& s) { s[5].rotationDegrees = 12; } },
        { "the meal grows over the counter", [](auto& s) { s[5].rect = { 300, 160, 480, 480 }; } },
        { "the counter reads another number", [](auto& s) { s[4].text = "749.5K"; } },
        { "the rising number fades and turns", [](auto& s) {
             // The number now lets the meal show through, which since the last growth spans 160 to
             // 640 down, across the number's 500 to 620. The layers beneath must be drawn again
             // first, or the old number would remain under the new.
             s[6].color.a = 120;
             s[6].rotationDegrees = -8;
         } },
        { "the rising number's rim goes", [](auto& s) { s[6].outlineWidth = 0; } },
        { "a coin flies in over everything", [](auto& s) { s.push_back(Picture({ 500, 1000, 90, 90 }, "🪙", 30)); } },
        { "the coin flies on, half over the table", [](auto& s) { s.back().rect = { 470, 1210, 90, 90 }; } },
        { "a panel's shade comes over the meal", [](auto& s) { s.insert(s.begin() + 7, Box({ 0, 0, 1080, 1920 }, { 0, 0, 0, 90 })); } },
        { "the shade goes", [](auto& s) { s.erase(s.begin() + 7); } },
        { "the list scrolls in its view", [](auto& s) {
             for (auto& c : s)
                 if (c.clip)
                     c.rect.y -= 37;
         } },
        { "two overlapping rows swap", [](auto& s) {
             auto first = std::find_if(s.begin(), s.end(), [](const DrawCommand& c) { return c.clip; });
             std::iter_swap(first, first + 2);
             (first + 2)->rect.y -= 60; // now over its neighbour
         } },
        { "the table turns a shade darker", [](auto& s) { s[1].color = { 60, 45, 40, 255 }; } },
        { "a picture that has none draws its stand-in", [](auto& s) { s.push_back(Picture({ 700, 300, 120, 120 }, "x")); } },
        { "the meal stands up again, elsewhere", [](auto& s) {
             // Fractions in place and size scale the picture unevenly. The sparkle steps then
             // redraw small patches inside it, which must come out with the same pixels as a draw
             // of the whole picture.
             s[5].rect = { 333.3f, 411.7f, 417.1f, 417.1f };
             s[5].rotationDegrees = 0;
         } },
        { "a sparkle comes over the middle of the meal", [](auto& s) { s.push_back(Box({ 500, 600, 37, 23 }, { 0, 0, 255, 100 })); } },
        { "the sparkle moves on over it", [](auto& s) { s.back().rect = { 513.7f, 609.1f, 37, 23 }; } },
        { "a red fades in from the left edge", [](auto& s) {
             DrawCommand fade = Box({ 0, 0, 300, 1920 }, { 200, 0, 0, 125 });
             fade.kind = DrawCommand::Kind::Gradient;
             s.push_back(fade);
         } },
        { "the sparkle moves on under the red", [](auto& s) { s[s.size() - 2].rect = { 120.4f, 700.6f, 37, 23 }; } },
        { "the red turns round, deepest on its right", [](auto& s) { s.back().fadeFrom = FadeEdge::Right; } },
        { "the red fades to half", [](auto& s) { s.back().color.a = 62; } },
    };
    // The first frame lays down the picture to change. A wrong pixel can stay in the kept output
    // and be reported again by later steps, so look into the first failing step.
    std::vector<DrawCommand> frame = Screen();
    Frame(frame);
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change(frame);
        Frame(frame);
        EXPECT_EQ(Difference(), "");
    }
}

TEST_F(PainterChanges, OnlyWhatChangedIsDrawnAgain)
{
    std::vector<DrawCommand> frame = Screen();
    EXPECT_EQ(Frame(frame), Width * Height) << "the first frame is drawn whole";
    EXPECT_EQ(Frame(frame), 0) << "an unchanged frame draws nothing";
    frame[4].text = "749K";
    const long long counter = Frame(frame);
    EXPECT_GT(counter, 0);
    // The text's rectangle is 400 by 100 units, which is 200 by 50 = 10000 pixels; the limit is
    // 518400 / 40 = 12960.
    EXPECT_LT(counter, Width * Height / 40) << "a counter's new number redraws about the counter";
    frame[5].rect.y -= 10;
    const long long meal = Frame(frame);
    // The meal is 200 pixels square and moves up by 5, so its old and new places span 200 by 205 =
    // 41000, just above the lower limit of 40000.
    EXPECT_GT(meal, 200 * 200) << "the meal's old and new places";
    EXPECT_LT(meal, Width * Height / 4);
    EXPECT_EQ(Difference(), "");

    m_kept.painter->Forget();
    EXPECT_EQ(Frame(frame), Width * Height) << "a picture the output lost is drawn whole";
}

TEST_F(PainterChanges, AnOutputOfAnotherSizeIsDrawnWhole)
{
    std::vector<DrawCommand> frame = Screen();
    Frame(frame);
    Output larger;
    Open(larger, 600, 1000);
    // The same painter on the larger output, as a window that grew.
    std::vector<SDL_Rect> changed;
    // The commands equal those of the last frame, so the new size alone has to bring about the
    // redraw, as one area covering the output.
    m_kept.painter->DrawChanges(frame, 600, 1000, changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].w, 600);
    EXPECT_EQ(changed[0].h, 1000);
    Close(larger);
}

// The window copies a shape it drew before from a picture of it. Every kind of
// shape, over pictures and other shapes, must look the same the first time (filled),
// the second (its copy made) and after (copied), and as a painter that only fills draws it.
TEST_F(PainterChanges, AShapeCopiedLooksAsTheShapeFilled)
{
    for (const Uint32 format : { static_cast<Uint32>(SDL_PIXELFORMAT_RGB888), static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32) }) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Output filled, copied;
        Open(filled, Width, Height, format);
        Open(copied, Width, Height, format);
        copied.painter->CopyShapes(format);
        std::vector<DrawCommand> frame = Screen();
        for (const float radius : { 0.0f, 44.0f }) {
            for (const std::uint8_t alpha : { std::uint8_t(255), std::uint8_t(140) }) {
                for (const float degrees : { 0.0f, 17.0f }) {
                    // Corners between pixels, partly off the canvas, and cut by a clip.
                    frame.push_back(Box({ 100.3f + radius * 3 + degrees * 5, 300.6f + alpha, 330.7f, 211.2f }, { 20, 160, 90, alpha }, radius, degrees));
                    frame.push_back(Box({ -40.5f + radius, 1800.2f - degrees, 300, 200 }, { 200, 30, 90, alpha }, radius, degrees));
                    frame.back().clip = true;
                    frame.back().clipRect = { 0, 1830, 1080, 90 };
                }
            }
        }
        // Rounded translucent shapes of many sizes and places, half of them pills (the
        // corners' arcs meet): a few of their fans blend seam pixels twice, which a copy
        // must not undo.
        std::uint32_t seed = 7;
        // A small generator with a fixed seed, so runs of one build draw the same shapes. The
        // unsigned product wraps by definition, and the upper 24 bits fit a float exactly, giving
        // values from 0 up to range.
        auto next = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return range * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 60; ++i) {
            const float w = 20 + next(400), h = 20 + next(400);
            // Sides stay below 420, so a radius of 1000 is more than half of either and makes a
            // pill. Alpha runs from 20 to 219, so these shapes are translucent, and one in three
            // is turned.
            frame.push_back(Box({ next(1000), next(1800), w, h }, { 90, 60, 200, std::uint8_t(20 + next(200)) }, i % 2 == 0 ? 1000 : next(std::min(w, h) / 2), i % 3 == 0 ? next(40) : 0));
        }
        filled.painter->Draw(frame, Width, Height);
        SDL_RenderFlush(filled.renderer);
        // The filled picture is drawn once and serves all three passes. Draw starts from a cleared
        // output, so translucent shapes do not build up from pass to pass.
        for (const char* time : { "filled the first time", "its copy made", "copied" }) {
            SCOPED_TRACE(time);
            copied.painter->Draw(frame, Width, Height);
            SDL_RenderFlush(copied.renderer);
            EXPECT_EQ(std::memcmp(copied.surface->pixels, filled.surface->pixels, static_cast<std::size_t>(filled.surface->pitch) * Height), 0);
        }
        // Equal pixels would also come from a painter that went on filling; the extra textures
        // show that copies were really made.
        EXPECT_GT(copied.painter->Textures().Size(), filled.painter->Textures().Size()) << "the shapes were copied";
        Close(filled);
        Close(copied);
    }
}

} // namespace
} // namespace engine
