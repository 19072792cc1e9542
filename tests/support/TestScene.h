#pragma once

#include "engine/Engine.h"

#include <string>
#include <string_view>

namespace engine {

// A headless engine for tests: build a tree, step frames of 1/60 s, tap points
// and read back what would be drawn. Log lines are captured, not echoed.
class TestScene {
public:
    static constexpr float FrameSeconds = 1.0f / 60;

    TestScene();
    ~TestScene();

    Engine& engine() { return m_engine; }
    GameObject& AddRoot(std::string name) { return m_engine.AddRoot(std::move(name)); }
    // A child placed by its canvas-space rectangle relative to the parent's
    // bottom-left corner (anchors and pivot at the bottom-left).
    static GameObject& AddBox(GameObject& parent, std::string name, CanvasRect rect);

    void Tick(int frames = 1);
    // Whole frames covering `seconds`.
    void RunSeconds(float seconds);
    // A tap at a canvas point: down this frame, up the next (two frames run).
    void Tap(Vector2 canvasPoint);
    // Taps the centre of the object's rectangle.
    void Tap(const GameObject& object);
    // The mouse wheel turned over a canvas point by `notches` (up and right positive); one frame runs.
    void Wheel(Vector2 canvasPoint, Vector2 notches);
    // A finger that goes down at `from`, moves to `to` in `steps` frames and lifts.
    void Drag(Vector2 from, Vector2 to, int steps = 5);

    const std::vector<DrawCommand>& Draw() { return m_engine.DrawList(); }
    // Whether a text command with exactly this text would be drawn.
    bool Shows(std::string_view text);

private:
    Engine m_engine;
};

} // namespace engine
