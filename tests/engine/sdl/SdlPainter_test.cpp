/*
 * Draws frames into a surface in memory and checks what the painter costs and what it paints. Two
 * tests watch allocations and the number of cached textures while a mixed frame is drawn again,
 * unchanged or with new colours and words. The other two read the pixels back: an outlined text
 * against the same rim built from separate commands, and a gradient pixel by pixel along its fade.
 * The surface is as large as the canvas, so one canvas unit is one pixel.
 */
#include "engine/sdl/SdlPainter.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

class Painter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RGBA32 lays a pixel's bytes out as red, green, blue, alpha on any machine, which Green
        // relies on when it reads the second byte.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
        std::string error;
        m_painter = SdlPainter::Create(m_renderer, FontPaths {}, error);
        ASSERT_NE(m_painter, nullptr) << error;
    }
    void TearDown() override
    {
        m_painter.reset();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    void Draw(const std::vector<DrawCommand>& commands) { m_painter->Draw(commands, 1080, 1920); }
    // The green of a pixel of the surface.
    int Green(int x, int y) const { return static_cast<const std::uint8_t*>(m_surface->pixels)[y * m_surface->pitch + x * 4 + 1]; }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
};

std::vector<DrawCommand> BusyFrame()
{
    // The cache test goes by these places: 3 is the rich text and 4 the plain one. The coin at 5
    // is clipped to its upper left quarter, so clipping is part of the counted work too.
    std::vector<DrawCommand> commands(6);
    commands[0].rect = { 0, 0, 1080, 1920 };
    commands[1].rect = { 60, 100, 960, 500 };
    commands[1].cornerRadius = 60;
    commands[1].rotationDegrees = 5;
    commands[2].kind = DrawCommand::Kind::Emoji;
    commands[2].rect = { 100, 150, 300, 300 };
    commands[2].text = "🦝";
    commands[3].kind = DrawCommand::Kind::Text;
    commands[3].rect = { 60, 650, 960, 300 };
    commands[3].text = "Feed the <b>squad</b> and earn <color=#FF2020>Koins</color>, a text long enough to wrap";
    commands[3].richText = true;
    commands[4].kind = DrawCommand::Kind::Text;
    commands[4].rect = { 60, 1000, 960, 100 };
    commands[4].text = "1.25M";
    commands[4].rotationDegrees = -10;
    commands[5].kind = DrawCommand::Kind::Emoji;
    commands[5].rect = { 100, 1200, 300, 300 };
    commands[5].text = "🪙";
    commands[5].clip = true;
    commands[5].clipRect = { 100, 1200, 150, 150 };
    return commands;
}

TEST_F(Painter, AFrameWithNothingNewAllocatesNothing)
{
    const auto commands = BusyFrame();
    // Fills the caches first: this draw may allocate for textures and text layout, and the two
    // counted ones must find that work done.
    Draw(commands);
    const std::size_t textures = m_painter->Textures().Size();
    CountingAllocator::allocations = 0;
    CountingAllocator::counting = true;
    Draw(commands);
    Draw(commands);
    // Counting stops before the checks, so that nothing the test framework allocates is put down
    // to the painter.
    CountingAllocator::counting = false;
    EXPECT_EQ(CountingAllocator::allocations, 0);
    EXPECT_EQ(m_painter->Textures().Size(), textures);
}

TEST_F(Painter, CachesOneTexturePerTextAndPictureAndRecolouringPlainTextReusesIt)
{
    auto commands = BusyFrame();
    Draw(commands);
    const std::size_t textures = m_painter->Textures().Size();
    EXPECT_EQ(textures, 4u); // two pictures, two texts

    // Plain text takes its colour when it is drawn, so new colour and alpha need no new texture.
    commands[4].color = { 255, 0, 0, 128 }; // a fading, recoloured counter
    Draw(commands);
    EXPECT_EQ(m_painter->Textures().Size(), textures);

    commands[3].color = { 0, 0, 255, 255 }; // rich text carries its colours in the texture
    commands[4].text = "1.26M";
    Draw(commands);
    // One texture for the recoloured rich text and one for the new number, 4 + 2 = 6. The old two
    // are still counted, so a change of text adds to the cache and does not replace.
    EXPECT_EQ(m_painter->Textures().Size(), textures + 2);
}

// A text's rim travels in its one command: the painter draws the letters in the
// rim's colour at the eight points around their place, then the letters, as if
// each had been a command of its own.
TEST_F(Painter, AnOutlinedTextDrawsItsRimUnderTheLettersAsEightCopies)
{
    std::vector<DrawCommand> background(1);
    background[0].rect = { 0, 0, 1080, 1920 };
    background[0].color = { 40, 120, 200, 255 };
    for (const bool rich : { false, true }) {
        SCOPED_TRACE(rich ? "rich text" : "plain text");
        DrawCommand text;
        text.kind = DrawCommand::Kind::Text;
        text.rect = { 100, 300, 800, 200 };
        text.text = rich ? "+<b>1.25K</b>" : "+1.25K";
        text.richText = rich;
        text.fontSize = 120;
        text.color = { 255, 255, 255, 255 };
        text.rotationDegrees = 8;
        text.clip = true;
        text.clipRect = { 100, 300, 500, 200 };

        std::vector<DrawCommand> copies = background;
        // The rim's alpha of 200 lets 55 / 255, about 22%, of the ground through. Where two copies
        // overlap about 5% is left, so the eight have to be blended one after another; a rim
        // merged into one shape would come out lighter there.
        constexpr float Ring[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
        for (const auto& step : Ring) {
            DrawCommand rim = text;
            // Only the rectangle moves, by 6 along the canvas's axes. The clip stays where it is,
            // so rim and letters are cut at the same line.
            rim.rect.x += step[0] * 6;
            rim.rect.y += step[1] * 6;
            rim.color = { 20, 10, 5, 200 };
            copies.push_back(rim);
        }
        copies.push_back(text);
        Draw(copies);
        // Copied out because the next Draw overwrites the surface.
        const std::vector<std::uint8_t> expected(static_cast<std::uint8_t*>(m_surface->pixels),
            static_cast<std::uint8_t*>(m_surface->pixels) + m_surface->pitch * m_surface->h);

        std::vector<DrawCommand> outlined = background;
        outlined.push_back(text);
        Draw(outlined);
        // The same text without a rim. It must differ from the outlined one, which shows that the
        // outline fields took effect.
        const std::vector<std::uint8_t> plain(static_cast<std::uint8_t*>(m_surface->pixels),
            static_cast<std::uint8_t*>(m_surface->pixels) + m_surface->pitch * m_surface->h);
        outlined.back().outlineColor = { 20, 10, 5, 200 };
        outlined.back().outlineWidth = 6;
        Draw(outlined);
        const std::vector<std::uint8_t> drawn(static_cast<std::uint8_t*>(m_surface->pixels),
            static_cast<std::uint8_t*>(m_surface->pixels) + m_surface->pitch * m_surface->h);
        EXPECT_TRUE(drawn == expected) << "the rim matches eight copies under the letters";
        EXPECT_FALSE(drawn == plain) << "the rim shows";
    }
}

// A gradient is its colour along its deep side and fades evenly to nothing at the
// opposite one, mirrored with its object: read on white, from the side the red
// should be deepest at across to the other, the green climbs from the red's to
// white's in steps of a shade or two and never falls back.
TEST_F(Painter, AGradientFadesEvenlyFromItsDeepSideToNothing)
{
    // Mirroring moves the deep side only along its own axis: Left with flipX is deepest at the
    // right, column 100 + 800 - 1 = 899, while Top with flipX stays at the top.
    struct Case {
        const char* name;
        FadeEdge from;
        bool flipX, flipY;
        int x, y, dx, dy; // the deep side's middle and the way across to the other
    };
    const ScreenRect box { 100, 200, 800, 600 };
    for (const Case& c : { Case { "left", FadeEdge::Left, false, false, 100, 500, 1, 0 }, Case { "top", FadeEdge::Top, false, false, 500, 200, 0, 1 },
             Case { "right", FadeEdge::Right, false, false, 899, 500, -1, 0 }, Case { "bottom", FadeEdge::Bottom, false, false, 500, 799, 0, -1 },
             Case { "left, mirrored", FadeEdge::Left, true, false, 899, 500, -1, 0 }, Case { "top, mirrored", FadeEdge::Top, false, true, 500, 799, 0, -1 },
             Case { "top, mirrored sideways", FadeEdge::Top, true, false, 500, 200, 0, 1 } }) {
        SCOPED_TRACE(c.name);
        std::vector<DrawCommand> commands(2);
        commands[0].rect = { 0, 0, 1080, 1920 };
        commands[1].kind = DrawCommand::Kind::Gradient;
        commands[1].rect = box;
        commands[1].color = { 200, 0, 0, 255 };
        commands[1].fadeFrom = c.from;
        commands[1].flipX = c.flipX;
        commands[1].flipY = c.flipY;
        Draw(commands);
        const int across = c.dx != 0 ? static_cast<int>(box.w) : static_cast<int>(box.h);
        // Green measures the fade directly: the red has 0 of it and white has 255. The middle
        // should thus be near 127.5, and the margins leave room for rounding.
        EXPECT_LE(Green(c.x, c.y), 4) << "not the full colour along its deep side";
        EXPECT_GE(Green(c.x + c.dx * (across - 1), c.y + c.dy * (across - 1)), 250) << "the far side is tinted";
        EXPECT_NEAR(Green(c.x + c.dx * across / 2, c.y + c.dy * across / 2), 128, 6) << "not half-way in the middle";
        int biggestStep = 0, fallsBack = 0;
        for (int i = 1; i < across; ++i) {
            const int before = Green(c.x + c.dx * (i - 1), c.y + c.dy * (i - 1)), now = Green(c.x + c.dx * i, c.y + c.dy * i);
            biggestStep = std::max(biggestStep, now - before);
            fallsBack += now < before;
        }
        // An even fade climbs 255 over 800 or 600 pixels, less than half a shade for each, so a
        // jump of more than 2 would show as a band.
        EXPECT_LE(biggestStep, 2) << "a step in the fade";
        EXPECT_EQ(fallsBack, 0) << "the fade turns back";
        // Looks two pixels beyond the deep edge, where spilt colour would be strongest.
        EXPECT_EQ(Green(c.x - c.dx * 2, c.y - c.dy * 2), 255) << "drawn outside its rectangle";
    }
}

} // namespace
} // namespace engine
