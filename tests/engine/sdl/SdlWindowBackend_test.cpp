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
    down.button.x = 270;
    down.button.y = 100;
    SDL_PushEvent(&down);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    m_backend->PollEvents(events);

    // The default window is shrunk to the dummy display (1024 x 768); the canvas is scaled to it.
    int width = 0, height = 0;
    m_backend->WindowSize(width, height);
    ASSERT_GT(width, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::TouchBegan);
    EXPECT_NEAR(events[0].x, 270.0f * 1080 / width, 2);
    EXPECT_NEAR(events[0].y, 100.0f * 1080 / width, 2);
    EXPECT_EQ(events[1].type, InputEvent::Type::Quit);

    DrawCommand rect;
    rect.rect = { 0, 0, 100, 100 };
    m_backend->Present(std::vector { rect });
}

// The window opens inside the display's usable area with room for its title bar,
// whether it is the first one or a size kept from a larger display, and keeps its
// proportions; one that fits keeps its size.
TEST_F(WindowBackend, OpensInsideTheUsableArea)
{
    SDL_Rect usable {};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    struct Case {
        int width, height;
        bool fits;
    };
    const Case cases[] = {
        { 540, 960, false },   // the first window
        { 1920, 1080, false }, // kept from a full HD screen
        { 3000, 900, false },
        { 400, 600, true },
        { 800, 500, true },
    };
    m_backend.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SdlWindowBackend::Options options;
        options.width = c.width;
        options.height = c.height;
        std::string error;
        auto backend = SdlWindowBackend::Create(options, error);
        ASSERT_NE(backend, nullptr) << error;
        int x = 0, y = 0, width = 0, height = 0;
        backend->WindowPlace(x, y);
        backend->WindowSize(width, height);
        EXPECT_GE(x, usable.x);
        EXPECT_GE(y, usable.y + 20); // the title bar shows above it
        EXPECT_LE(x + width, usable.x + usable.w);
        EXPECT_LE(y + height, usable.y + usable.h);
        if (c.fits) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        } else {
            EXPECT_NEAR(static_cast<float>(width) / height, static_cast<float>(c.width) / c.height, 0.02f);
        }
    }
}

TEST_F(WindowBackend, MissingFontIsAnError)
{
    SdlWindowBackend::Options options;
    options.fonts.regular = "/nonexistent/Regular.ttf";
    std::string error;
    EXPECT_EQ(SdlWindowBackend::Create(options, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/Regular.ttf"), std::string::npos) << error;
}

} // namespace
} // namespace engine
