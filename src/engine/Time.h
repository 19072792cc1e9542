#pragma once

#include <cstdint>

namespace engine {

// Frame time, as the game reads it. The engine never looks at a clock: the frame
// loop hands each frame's measured (or, headless, fixed) duration to Advance.
// Game time is scaled by the time scale, so a pause at scale 0 freezes every
// game-time wait while the unscaled clock and panel animations go on.
class Time {
public:
    static float deltaTime() { return s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float timeScale() { return s_timeScale; }
    // Takes effect from the next frame; the running frame keeps its deltaTime.
    static void SetTimeScale(float scale);
    static float time() { return static_cast<float>(s_time); }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    // The unscaled time since the start of the run.
    static float realtimeSinceStartup() { return static_cast<float>(s_unscaledTime); }
    // Counts the frames started by Advance; 0 before the first.
    static std::int64_t frameCount() { return s_frameCount; }

    // Double precision readers for waits that span a long run.
    static double timeAsDouble() { return s_time; }
    static double unscaledTimeAsDouble() { return s_unscaledTime; }

    // Starts a frame. Called once per frame by the engine's frame loop.
    static void Advance(float unscaledDt);
    // Back to the start of a run (time 0, frame 0, scale 1), for tests.
    static void Reset();

private:
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_timeScale = 1;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline std::int64_t s_frameCount = 0;
};

} // namespace engine
