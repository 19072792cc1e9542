#pragma once

#include "engine/Backend.h"
#include "engine/Screen.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began,
    Moved,
    Stationary,
    Ended,
    Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position; // canvas, y up
    TouchPhase phase = TouchPhase::Began;
    // A button or toggle under the finger took this touch: it is the control's, not the scene's.
    bool pressedControl = false;
};

// The touches of this frame, as the platform reported them, in its order.
// A touch that began and ended between two frames shows as Began for one
// frame and as Ended the next, so no tap is lost.
class Input {
public:
    static int touchCount() { return static_cast<int>(Touches().size()); }
    static const Touch& GetTouch(int index) { return Touches()[static_cast<std::size_t>(index)]; }
    // The key went down in this frame.
    static bool GetKeyDown(Key key);

    // The engine's side: the start of a frame, then each touch event in order.
    static void BeginFrame();
    static void Apply(const InputEvent& event);
    static void MarkPressedControl(int fingerId);
    static void Reset();

    // A backend's event position (y down) on the canvas (y up), and back.
    static Vector2 ToCanvas(float screenX, float screenY) { return { screenX, Screen::canvasHeight() - screenY }; }
    static Vector2 ToScreen(Vector2 canvas) { return { canvas.x, Screen::canvasHeight() - canvas.y }; }

private:
    static std::vector<Touch>& Touches();
};

} // namespace engine
