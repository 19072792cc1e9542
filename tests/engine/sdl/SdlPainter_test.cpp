#include "engine/sdl/SdlPainter.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Painter : public ::testing::Test {
protected:
    void SetUp() override
    {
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

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
};

std::vector<DrawCommand> BusyFrame()
{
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
    Draw(commands);
    const std::size_t textures = m_painter->Textures().Size();
    CountingAllocator::allocations = 0;
    CountingAllocator::counting = true;
    Draw(commands);
    Draw(commands);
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

    commands[4].color = { 255, 0, 0, 128 }; // a fading, recoloured counter
    Draw(commands);
    EXPECT_EQ(m_painter->Textures().Size(), textures);

    commands[3].color = { 0, 0, 255, 255 }; // rich text carries its colours in the texture
    commands[4].text = "1.26M";
    Draw(commands);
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
        constexpr float Ring[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
        for (const auto& step : Ring) {
            DrawCommand rim = text;
            rim.rect.x += step[0] * 6;
            rim.rect.y += step[1] * 6;
            rim.color = { 20, 10, 5, 200 };
            copies.push_back(rim);
        }
        copies.push_back(text);
        Draw(copies);
        const std::vector<std::uint8_t> expected(static_cast<std::uint8_t*>(m_surface->pixels),
            static_cast<std::uint8_t*>(m_surface->pixels) + m_surface->pitch * m_surface->h);

        std::vector<DrawCommand> outlined = background;
        outlined.push_back(text);
        Draw(outlined);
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

} // namespace
} // namespace engine
