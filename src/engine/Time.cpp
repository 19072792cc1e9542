/*
 * Holds the game's clocks, moved on once per Advance: one scaled, one real, plus a frame count.
 */
#include "engine/Time.h"

#include "engine/Debug.h"

#include <cassert>
#include <cmath>
#include <string>

namespace engine {

void Time::SetTimeScale(float scale)
{
    // NaN fails every comparison, so `scale < 0` alone would let it through.
    if (!std::isfinite(scale) || scale < 0) {
        Debug::LogWarning("Time scale " + std::to_string(scale) + " is not a finite value of 0 or more; using 0");
        scale = 0;
    }
    s_timeScale = scale;
}

void Time::Advance(float unscaledDt)
{
    assert(std::isfinite(unscaledDt) && unscaledDt >= 0 && "a frame cannot last a negative or endless time");
    s_unscaledDeltaTime = unscaledDt;
    // At scale 0.5, a 0.02 s frame adds 0.01 s of game time.
    s_deltaTime = unscaledDt * s_timeScale;
    s_unscaledTime += unscaledDt;
    s_time += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset()
{
    s_deltaTime = 0;
    s_unscaledDeltaTime = 0;
    s_timeScale = 1;
    s_time = 0;
    s_unscaledTime = 0;
    s_frameCount = 0;
}

} // namespace engine
