/*
 * Opens an SdlWindowBackend without a display and checks both ends of it: SDL events pushed into
 * the queue come out of PollEvents as InputEvents in canvas coordinates, and a font that cannot be
 * opened makes Create fail with a message.
 */
#include "engine/sdl/SdlWindowBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// SDL's dummy video driver gives a real window object with no display.
class WindowBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before Create, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        m_backend = SdlWindowBackend::Create({}, error);
        ASSERT_NE(m_backend, nullptr) << error;
    }
    void TearDown() override
    {
        m_backend.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    std::unique_ptr<SdlWindowBackend> m_backend;
};

TEST_F(WindowBackend, ClicksBecomeCanvasTouchesAndClosingQuits)
{
    std::vector<InputEvent> events;
    m_backend->PollEvents(events); // whatever the window sent on opening
    events.clear();

    SDL_Event down {};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Window pixels double on the way to the canvas: 270 * 1080 / 540 = 540 and 100 * 1920 / 960 =
    // 200.
    down.button.x = 270;
    down.button.y = 100;
    SDL_PushEvent(&down);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    m_backend->PollEvents(events);

    // Fatal on purpose, since the lines below index both events. Their order is the order of the
    // pushes.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::TouchBegan);
    EXPECT_FLOAT_EQ(events[0].x, 540); // the default 540 x 960 window is half the canvas
    EXPECT_FLOAT_EQ(events[0].y, 200);
    EXPECT_EQ(events[1].type, InputEvent::Type::Quit);

    DrawCommand rect;
    rect.rect = { 0, 0, 100, 100 };
    // Nothing is checked after this call; the test only asks that a frame can be presented without
    // a crash.
    m_backend->Present(std::vector { rect });
}

TEST_F(WindowBackend, MissingFontIsAnError)
{
    SdlWindowBackend::Options options;
    options.fonts.regular = "/nonexistent/Regular.ttf";
    std::string error;
    EXPECT_EQ(SdlWindowBackend::Create(options, error), nullptr);
    // The message has to name the path, so that a user can tell which font is missing.
    EXPECT_NE(error.find("/nonexistent/Regular.ttf"), std::string::npos) << error;
}

} // namespace
} // namespace engine
