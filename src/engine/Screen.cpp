/*
 * Keeps one process-wide screen size and derives the layout canvas from it. SetSize does the work
 * and the getters read the stored result; Reset goes through SetSize too, so it bumps the
 * generation only if the size differs.
 */
#include "engine/Screen.h"

#include "engine/Backend.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    int width = static_cast<int>(CanvasWidth);
    int height = static_cast<int>(CanvasHeight);
    float canvasWidth = CanvasWidth;
    float canvasHeight = CanvasHeight;
    unsigned generation = 0;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::canvasWidth() { return S().canvasWidth; }
float Screen::canvasHeight() { return S().canvasHeight; }
unsigned Screen::generation() { return S().generation; }

void Screen::SetSize(int width, int height)
{
    auto& s = S();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size leaves the generation alone, so values cached against it stay valid.
    if (width == s.width && height == s.height)
        return;
    s.width = width;
    s.height = height;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    if (ratio >= CanvasHeight / CanvasWidth) {
        s.canvasWidth = CanvasWidth;
        s.canvasHeight = CanvasWidth * ratio;
    } else {
        // Wider than the design: 1536 x 2048 has ratio 1.333, giving a 1440 x 1920 canvas.
        s.canvasWidth = CanvasHeight / ratio;
        s.canvasHeight = CanvasHeight;
    }
    ++s.generation;
}

void Screen::Reset() { SetSize(static_cast<int>(CanvasWidth), static_cast<int>(CanvasHeight)); }

} // namespace engine
