/*
 * Converts between canvas and output coordinates with one scale and one offset per axis, fixed by
 * ForOutput.
 */
#include "engine/sdl/CanvasFit.h"

#include "engine/Screen.h"

#include <algorithm>

namespace engine {

CanvasFit CanvasFit::ForOutput(float outputWidth, float outputHeight)
{
    CanvasFit fit;
    // An output without area gets the default fit, whose scale of 1 keeps the later divisions
    // valid.
    if (outputWidth <= 0 || outputHeight <= 0)
        return fit;
    const float w = Screen::canvasWidth(), h = Screen::canvasHeight();
    fit.m_width = w;
    fit.m_height = h;
    // The tighter axis wins: a 100 x 200 canvas in a 400 x 400 output gets scale 2 and offsets 100
    // and 0.
    fit.m_scale = std::min(outputWidth / w, outputHeight / h);
    fit.m_offsetX = (outputWidth - w * fit.m_scale) * 0.5f;
    fit.m_offsetY = (outputHeight - h * fit.m_scale) * 0.5f;
    return fit;
}

ScreenRect CanvasFit::ToOutput(const ScreenRect& r) const
{
    return { m_offsetX + r.x * m_scale, m_offsetY + r.y * m_scale, r.w * m_scale, r.h * m_scale };
}

std::optional<CanvasPoint> CanvasFit::ToCanvas(float outputX, float outputY) const
{
    const float x = (outputX - m_offsetX) / m_scale;
    const float y = (outputY - m_offsetY) / m_scale;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return std::nullopt;
    return CanvasPoint { x, y };
}

CanvasPoint CanvasFit::ToCanvasClamped(float outputX, float outputY) const
{
    const float x = (outputX - m_offsetX) / m_scale;
    const float y = (outputY - m_offsetY) / m_scale;
    // Stopping at size minus 1 keeps the result inside the half-open range that ToCanvas accepts.
    return { std::clamp(x, 0.0f, m_width - 1), std::clamp(y, 0.0f, m_height - 1) };
}

} // namespace engine
