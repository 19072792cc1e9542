#pragma once

#include "engine/Backend.h"

#include <optional>

namespace engine {

struct CanvasPoint {
    float x = 0, y = 0;
    constexpr bool operator==(const CanvasPoint&) const = default;
};

// How the canvas (the screen's, see Screen) sits in an output of any size: scaled uniformly to
// fit and centred, with bars on the two sides that are too long.
class CanvasFit {
public:
    static CanvasFit ForOutput(float outputWidth, float outputHeight);

    float Scale() const { return m_scale; }
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }

    ScreenRect ToOutput(const ScreenRect& canvasRect) const;
    // The canvas itself, in output pixels.
    ScreenRect CanvasArea() const { return ToOutput({ 0, 0, m_width, m_height }); }
    // Nothing for a point in the bars; touches there belong to no control.
    std::optional<CanvasPoint> ToCanvas(float outputX, float outputY) const;
    // The nearest canvas point, for a touch that ends after sliding into a bar.
    CanvasPoint ToCanvasClamped(float outputX, float outputY) const;

private:
    float m_scale = 1, m_offsetX = 0, m_offsetY = 0;
    float m_width = CanvasWidth, m_height = CanvasHeight;
};

} // namespace engine
