#pragma once

namespace engine {

// The device's screen: its size in pixels, and the canvas the game is laid out on.
// The canvas keeps the 1080 x 1920 design whole and grows along the axis the
// screen has more of (a tall phone gets a taller canvas, a tablet a wider one),
// so the canvas always has the screen's own proportions and nothing designed
// falls off it.
class Screen {
public:
    static int width();
    static int height();
    static float canvasWidth();
    static float canvasHeight();
    // Changes with every new size, for whatever keeps something worked out from it.
    static unsigned generation();

    // The backend's side: the window or the headless run's screen. Sizes below 1
    // pixel are taken as 1.
    static void SetSize(int width, int height);
    static void Reset(); // 1080 x 1920
};

} // namespace engine
