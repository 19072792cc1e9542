/*
 * Turns SDL's window, mouse, finger and key events into engine input events appended to the
 * caller's list. Mouse and finger events meet in one routine, which maps positions to the canvas
 * and keeps the list of fingers that are down. Pause and quit states are remembered between calls,
 * so repeated causes add no repeated events; one translator must therefore see the whole event
 * stream in order.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include "engine/sdl/CanvasFit.h"

#include <algorithm>

namespace engine {

void SdlEventTranslator::Translate(const SDL_Event& event, int windowWidth, int windowHeight, std::vector<InputEvent>& out)
{
    using Type = InputEvent::Type;
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touch screens also send made-up mouse events; their finger events already count.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        // The left button plays finger 0, so motion without a press finds no finger down and adds
        // nothing.
        Touch(event.type == SDL_MOUSEBUTTONDOWN ? Type::TouchBegan : Type::TouchEnded, 0,
            static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowWidth, windowHeight, out);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        Touch(Type::TouchMoved, 0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), windowWidth, windowHeight, out);
        return;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return;
        // A flipped wheel reports its steps with the opposite sign; this turns them back, so both
        // settings scroll the same way.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const CanvasFit fit = CanvasFit::ForOutput(w, h);
        const auto point = fit.ToCanvas(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY));
        if (!point)
            return; // over the bars beside the canvas
        InputEvent wheel { Type::Wheel, 0, point->x, point->y };
        wheel.wheelX = event.wheel.preciseX * flip;
        wheel.wheelY = event.wheel.preciseY * flip;
        out.push_back(wheel);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return;
        const Type type = event.type == SDL_FINGERDOWN ? Type::TouchBegan : event.type == SDL_FINGERUP ? Type::TouchEnded
                                                                                                       : Type::TouchMoved;
        // Finger positions are fractions of the window.
        Touch(type, static_cast<int>(event.tfinger.fingerId), event.tfinger.x * w, event.tfinger.y * h, windowWidth, windowHeight, out);
        return;
    }
    case SDL_KEYDOWN: {
        // A held key does not repeat: one press, one tap.
        if (event.key.repeat)
            return;
        const Key key = event.key.keysym.sym == SDLK_SPACE ? Key::Space : event.key.keysym.sym == SDLK_ESCAPE ? Key::Escape
                                                                                                              : Key::None;
        if (key != Key::None)
            out.push_back({ Type::KeyDown, 0, 0, 0, key });
        return;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            SetPaused(true, out);
            return;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false, out);
            return;
        case SDL_WINDOWEVENT_CLOSE:
            break;
        default:
            return;
        }
        // Closing the window counts as quitting. SDL may send its own quit event after the close,
        // and m_quitSent lets just the first of them through.
        [[fallthrough]];
    case SDL_QUIT:
        if (!m_quitSent)
            out.push_back({ Type::Quit, 0, 0, 0 });
        m_quitSent = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true, out);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false, out);
        return;
    default:
        return;
    }
}

// The ids of fingers that are down fill the first m_downCount places of m_down, in no fixed order.
// A touch is added only when it begins on the canvas, so the later moves and the end of a touch
// that began in a bar find no id and are dropped.
void SdlEventTranslator::Touch(InputEvent::Type type, int fingerId, float x, float y, int windowWidth, int windowHeight,
    std::vector<InputEvent>& out)
{
    const CanvasFit fit = CanvasFit::ForOutput(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    int* const end = m_down + m_downCount;
    int* const found = std::find(m_down, end, fingerId);
    const bool isDown = found != end;
    switch (type) {
    case InputEvent::Type::TouchBegan: {
        const auto point = fit.ToCanvas(x, y);
        // A second press of a finger already down is ignored, as is a finger beyond MaxFingers,
        // which also keeps the write below within the array.
        if (!point || isDown || m_downCount == MaxFingers)
            return;
        m_down[m_downCount++] = fingerId;
        out.push_back({ type, fingerId, point->x, point->y });
        return;
    }
    case InputEvent::Type::TouchMoved: {
        const auto point = fit.ToCanvas(x, y);
        // A move over a bar is skipped but the finger stays down, so its moves resume when it
        // returns to the canvas.
        if (point && isDown)
            out.push_back({ type, fingerId, point->x, point->y });
        return;
    }
    case InputEvent::Type::TouchEnded: {
        // The last id then fills the freed place: with 4, 7, 9 down, lifting 4 leaves 9, 7.
        if (!isDown)
            return;
        *found = m_down[--m_downCount];
        const CanvasPoint point = fit.ToCanvasClamped(x, y);
        out.push_back({ type, fingerId, point.x, point.y });
        return;
    }
    default:
        return;
    }
}

void SdlEventTranslator::SetPaused(bool paused, std::vector<InputEvent>& out)
{
    // The state starts as not paused, so the shown and focus events of a window just opened add no
    // Resume.
    if (paused == m_paused)
        return;
    m_paused = paused;
    out.push_back({ paused ? InputEvent::Type::Pause : InputEvent::Type::Resume, 0, 0, 0 });
}

} // namespace engine
