/*
 * Feeds hand-made SDL events to a translator and checks the input events that come out, their
 * order and their canvas positions. Small builders fill in one SDL event each, and the fixture
 * passes them in turn to a translator that remembers touches, pause and quit between events.
 * Positions turn from window points to canvas pixels by taking off the bar beside the canvas and
 * dividing by the scale, 0.5 in the fixture's window.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Type = InputEvent::Type;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event e {};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// Carries no button state, so the translator can tell a drag from hovering only by the button
// events it has seen before.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// The touch device is the same for each finger, so the finger id alone tells them apart. x and y
// run from 0 to 1 across the window, bars included.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e {};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

void ExpectEvent(const InputEvent& got, Type type, int finger, float x, float y)
{
    EXPECT_EQ(got.type, type);
    EXPECT_EQ(got.fingerId, finger);
    EXPECT_NEAR(got.x, x, 1e-3);
    EXPECT_NEAR(got.y, y, 1e-3);
}

// A 1000 x 960 window: the canvas is 540 x 960 window points, from x = 230.
class Translator : public ::testing::Test {
protected:
    // The output list is new for each call but the translator is not: a touch left open by one
    // call would carry over into the next of the same test.
    std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events)
    {
        std::vector<InputEvent> out;
        for (const auto& e : events)
            m_translator.Translate(e, 1000, 960, out);
        return out;
    }
    SdlEventTranslator m_translator;
};

TEST_F(Translator, MouseDragIsATouchOfFingerZeroInCanvasPixels)
{
    const auto out = Feed({ MouseMotion(500, 480), MouseButton(SDL_MOUSEBUTTONDOWN, 230, 0), MouseMotion(500, 480),
        MouseButton(SDL_MOUSEBUTTONUP, 769, 959), MouseMotion(300, 300) });
    ASSERT_EQ(out.size(), 3u); // hovering before and after is not a touch
    ExpectEvent(out[0], Type::TouchBegan, 0, 0, 0);
    ExpectEvent(out[1], Type::TouchMoved, 0, 540, 960);
    // The bar is 230 wide and a point is two canvas pixels: (769 - 230) * 2 = 1078 and 959 * 2 =
    // 1918.
    ExpectEvent(out[2], Type::TouchEnded, 0, 1078, 1918);
}

TEST_F(Translator, TouchesInTheBarsAreDroppedButATouchThatSlidesOutStillEnds)
{
    // The press lands in the left bar and begins no touch, so the move and release have nothing to
    // act on, though both are inside the canvas.
    auto out = Feed({ MouseButton(SDL_MOUSEBUTTONDOWN, 100, 480), MouseMotion(500, 480), MouseButton(SDL_MOUSEBUTTONUP, 500, 480) });
    EXPECT_TRUE(out.empty());

    out = Feed({ MouseButton(SDL_MOUSEBUTTONDOWN, 500, 480), MouseMotion(100, 480), MouseButton(SDL_MOUSEBUTTONUP, 100, 480) });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    // The position in the bar gives no move of its own, and the end is held to the canvas: (100 -
    // 230) * 2 = -260 becomes 0.
    ExpectEvent(out[1], Type::TouchEnded, 0, 0, 960);
}

SDL_Event MouseWheel(int mouseX, int mouseY, float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event e {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.mouseX = mouseX;
    e.wheel.mouseY = mouseY;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

TEST_F(Translator, TheWheelTurnsWhereThePointerIsAndFlippedWheelsTurnBack)
{
    const auto out = Feed({ MouseWheel(500, 480, 0, -1.5f), MouseWheel(230, 0, 1, 2, SDL_MOUSEWHEEL_FLIPPED), MouseWheel(100, 480, 0, 1) });
    ASSERT_EQ(out.size(), 2u) << "a wheel over the bars beside the canvas turns nothing";
    ExpectEvent(out[0], Type::Wheel, 0, 540, 960);
    EXPECT_FLOAT_EQ(out[0].wheelY, -1.5f);
    EXPECT_FLOAT_EQ(out[0].wheelX, 0);
    // Point 230 is the canvas's first column, so it counts as inside and maps to 0. A flipped
    // wheel has both its axes negated, 1 and 2 becoming -1 and -2.
    ExpectEvent(out[1], Type::Wheel, 0, 0, 0);
    EXPECT_FLOAT_EQ(out[1].wheelX, -1);
    EXPECT_FLOAT_EQ(out[1].wheelY, -2);
}

TEST_F(Translator, IgnoresOtherButtonsAndMouseCopiesOfTouches)
{
    // SDL can send a mouse event for a touch as well, marked with SDL_TOUCH_MOUSEID. Taking it too
    // would report one touch twice, as its own finger and as finger 0.
    const auto out = Feed({ MouseButton(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_RIGHT),
        MouseButton(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID) });
    EXPECT_TRUE(out.empty());
}

TEST_F(Translator, FingersKeepTheirIdsAndPositionsAreFractionsOfTheWindow)
{
    const auto out = Feed({ Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f),
        Finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f), Finger(SDL_FINGERUP, 7, 0.25f, 0.0f), Finger(SDL_FINGERUP, 3, 0.5f, 0.25f),
        Finger(SDL_FINGERUP, 3, 0.5f, 0.25f) });
    ASSERT_EQ(out.size(), 5u); // the second lift of finger 3 has nothing to end
    ExpectEvent(out[0], Type::TouchBegan, 3, 540, 960);
    // Fractions count from the window's edge, not the canvas's: 0.25 * 1000 = 250, and (250 - 230)
    // * 2 = 40.
    ExpectEvent(out[1], Type::TouchBegan, 7, 40, 0);
    ExpectEvent(out[2], Type::TouchMoved, 3, 540, 480);
    ExpectEvent(out[3], Type::TouchEnded, 7, 40, 0);
    ExpectEvent(out[4], Type::TouchEnded, 3, 540, 480);
}

TEST_F(Translator, PauseAndResumeAlternateAndQuitComesOnce)
{
    struct Case {
        const char* name;
        std::vector<Uint8> windowEvents;
        std::vector<Type> expected;
    };
    const Case cases[] = {
        { "minimise then restore", { SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED },
            { Type::Pause, Type::Resume } },
        { "focus only", { SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST }, { Type::Pause, Type::Resume, Type::Pause } },
        { "hidden then shown", { SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED },
            { Type::Pause, Type::Resume } },
        { "gaining focus at start is no resume", { SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SHOWN }, {} },
        { "resizing is nothing", { SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED }, {} },
        { "close", { SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_CLOSE }, { Type::Quit } },
    };
    for (const auto& c : cases) {
        // Each case needs a fresh translator, since pause and quit are remembered: the focus case
        // ends paused, and the hidden case after it would then lose its first Pause.
        SdlEventTranslator translator;
        std::vector<InputEvent> out;
        for (Uint8 what : c.windowEvents)
            translator.Translate(Window(what), 540, 960, out);
        std::vector<Type> types;
        for (const auto& e : out)
            types.push_back(e.type);
        EXPECT_EQ(types, c.expected) << c.name;
    }

    // Closing the last window makes SDL send both a close event and SDL_QUIT, which must come out
    // as a single Quit.
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    const auto out = Feed({ Window(SDL_WINDOWEVENT_CLOSE), quit });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::Quit);
}

} // namespace
} // namespace engine
