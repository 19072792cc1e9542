#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowArea FitWindow(int width, int height, const WindowArea& usable, int frameTop, int frameOther, int minWidth,
    int minHeight)
{
    // A display that reports no area (a dummy driver, a broken query) cannot be fitted to.
    if (usable.width <= 0 || usable.height <= 0)
        return { usable.x, usable.y, width, height };
    const int roomWidth = std::max(minWidth, usable.width - 2 * frameOther);
    const int roomHeight = std::max(minHeight, usable.height - frameTop - frameOther);
    const double shrink = std::min({ 1.0, static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height });
    WindowArea fitted;
    fitted.width = std::max(minWidth, static_cast<int>(std::floor(width * shrink)));
    fitted.height = std::max(minHeight, static_cast<int>(std::floor(height * shrink)));
    // Centred in the room left by the frame, and never above the area's top, where
    // the title bar would be out of reach.
    fitted.x = usable.x + frameOther + std::max(0, (roomWidth - fitted.width) / 2);
    fitted.y = usable.y + frameTop + std::max(0, (roomHeight - fitted.height) / 2);
    return fitted;
}

} // namespace engine
