/*
 * Turns real time into bounded game steps, and decides from the last change of look and the last
 * input whether to draw and how long to wait.
 */
#include "engine/FramePacer.h"

#include "engine/DrawDigest.h"

#include <algorithm>
#include <cmath>

namespace engine {

FramePacer::Steps FramePacer::StepsFor(double elapsed)
{
    if (!(elapsed > 0))
        return {};
    // 0.25 s gives ceil(2.5) = 3 steps of about 0.083 s; 7 s gives 50 steps of 0.1 s and drops 2
    // s.
    const int count = std::min(MaxSteps, static_cast<int>(std::ceil(elapsed / MaxStep - 1e-9)));
    const double played = std::min(elapsed, static_cast<double>(MaxSteps) * MaxStep);
    return { count, static_cast<float>(played / count) };
}

std::uint64_t FramePacer::LookOf(std::span<const DrawCommand> commands) { return DrawDigest::Of(commands); }

bool FramePacer::ShouldDraw(std::uint64_t look, bool forced, double now)
{
    const bool changed = !m_hasLook || look != m_look;
    if (changed) {
        m_look = look;
        m_hasLook = true;
        m_lookSince = now;
    }
    if (!changed && !forced)
        return false;
    ++m_drawn;
    return true;
}

double FramePacer::WaitSeconds(double refreshSeconds, double spent, bool visible, bool calm, double now) const
{
    const bool lively = now - m_lastInput < LivelyFor;
    const bool still = now - m_lookSince >= QuietAfter;
    // A hidden window waits the calm time even just after an input.
    const double frame = !visible || (!lively && (calm || still)) ? CalmSeconds : refreshSeconds;
    return std::max(0.0, frame - spent);
}

} // namespace engine
