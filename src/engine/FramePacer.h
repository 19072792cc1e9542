#pragma once

#include "engine/Backend.h"

#include <cstdint>
#include <span>

namespace engine {

// How the window's loop keeps calm: a frame is drawn only when the screen's look
// changed, frames follow the display's refresh, and while nothing moves (the look
// stays the same, the game says a panel holds it still, or the window is hidden)
// the loop wakes only a few times a second. Game time stays exact: the real time
// that passed is played in steps of at most `MaxStep` seconds.
class FramePacer {
public:
    static constexpr float MaxStep = 0.1f;
    // Beyond this the time is dropped (a machine that slept), not played.
    static constexpr int MaxSteps = 50;
    static constexpr double CalmSeconds = 0.5; // a frame every so often while nothing moves
    static constexpr double QuietAfter = 0.5;  // a look unchanged so long is still
    static constexpr double LivelyFor = 0.5;   // after an input, frames come at the full rate

    // The time to play as `count` steps of `step` seconds each.
    struct Steps {
        int count = 0;
        float step = 0;
    };
    static Steps StepsFor(double elapsed);

    // A digest of what the commands draw, text included: equal looks, equal digests.
    static std::uint64_t LookOf(std::span<const DrawCommand> commands);

    // After a frame's commands are made: whether to show them (`forced` when the
    // window lost what it showed). Counts the frames drawn.
    bool ShouldDraw(std::uint64_t look, bool forced, double now);
    // An input event arrived at `now`.
    void Input(double now) { m_lastInput = now; }
    // How long to wait before the next frame, having spent `spent` on this one.
    double WaitSeconds(double refreshSeconds, double spent, bool visible, bool calm, double now) const;

    std::int64_t FramesDrawn() const { return m_drawn; }

private:
    std::uint64_t m_look = 0;
    bool m_hasLook = false;
    double m_lookSince = 0, m_lastInput = -1e9;
    std::int64_t m_drawn = 0;
};

} // namespace engine
