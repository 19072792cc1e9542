/*
 * Turns the platform's touch and key events into the state that game code reads for one frame.
 * BeginFrame must run first: it drops finished touches, resets the rest and clears the keys, and
 * Apply then adds the frame's events in order. A tap that falls within one frame stays Began until
 * the next BeginFrame, which makes it Ended through endNextFrame.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    std::vector<Touch> touches;
    std::vector<int> endNextFrame; // finger ids that ended in the frame they began
    std::uint32_t keysDown = 0;    // one bit per Key, for this frame
    State()
    {
        touches.reserve(16);
        endNextFrame.reserve(16);
    }
};

State& S()
{
    static State state;
    return state;
}

// None has no bit, so asking whether it went down gives false.
std::uint32_t KeyBit(Key key) { return key == Key::None ? 0 : 1u << static_cast<unsigned>(key); }

Touch* FindTouch(int fingerId)
{
    for (auto& t : S().touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

} // namespace

std::vector<Touch>& Input::Touches() { return S().touches; }

void Input::BeginFrame()
{
    auto& s = S();
    s.keysDown = 0;
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches)
        t.phase = TouchPhase::Stationary;
    // Runs after the reset above, which would otherwise turn Ended back into Stationary.
    for (int id : s.endNextFrame)
        if (Touch* t = FindTouch(id))
            t->phase = TouchPhase::Ended;
    s.endNextFrame.clear();
}

void Input::Apply(const InputEvent& event)
{
    auto& s = S();
    Vector2 at = ToCanvas(event.x, event.y);
    switch (event.type) {
    case InputEvent::Type::TouchBegan:
        if (Touch* t = FindTouch(event.fingerId)) {
            // The platform lost the end of the last touch of this finger.
            *t = { event.fingerId, at, TouchPhase::Began };
            // The waiting end was for the earlier touch and would cut this new one off at the next
            // frame.
            std::erase(s.endNextFrame, event.fingerId);
        } else {
            s.touches.push_back({ event.fingerId, at, TouchPhase::Began });
        }
        break;
    case InputEvent::Type::TouchMoved:
        if (Touch* t = FindTouch(event.fingerId)) {
            t->position = at;
            // A touch that moves in the frame it began stays Began, so its start is still seen.
            if (t->phase == TouchPhase::Stationary)
                t->phase = TouchPhase::Moved;
        }
        break;
    case InputEvent::Type::TouchEnded:
        if (Touch* t = FindTouch(event.fingerId)) {
            t->position = at;
            if (t->phase == TouchPhase::Began) {
                // A repeated end in the same frame is listed once.
                if (std::find(s.endNextFrame.begin(), s.endNextFrame.end(), event.fingerId) == s.endNextFrame.end())
                    s.endNextFrame.push_back(event.fingerId);
            } else {
                t->phase = TouchPhase::Ended;
            }
        }
        break;
    case InputEvent::Type::KeyDown:
        s.keysDown |= KeyBit(event.key);
        break;
    default:
        break;
    }
}

void Input::MarkPressedControl(int fingerId)
{
    if (Touch* t = FindTouch(fingerId))
        t->pressedControl = true;
}

bool Input::GetKeyDown(Key key) { return (S().keysDown & KeyBit(key)) != 0; }

void Input::Reset()
{
    S().touches.clear();
    S().endNextFrame.clear();
    S().keysDown = 0;
}

} // namespace engine
