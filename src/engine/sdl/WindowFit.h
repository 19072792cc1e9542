#pragma once

namespace engine {

struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const WindowArea&) const = default;
};

// Where a window of the size asked for opens on a display whose usable area (the
// screen less the desktop's panels) is `usable`: the size kept when it fits with its
// frame, else shrunk keeping its proportions so the whole window and its title bar
// show, and centred in the area. `frameTop` and `frameOther` are the window frame's
// thickness above the window and on each other side.
WindowArea FitWindow(int width, int height, const WindowArea& usable, int frameTop, int frameOther, int minWidth,
    int minHeight);

} // namespace engine
