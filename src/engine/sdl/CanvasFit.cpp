#include "engine/sdl/CanvasFit.h"

#include <algorithm>

namespace engine {

CanvasFit CanvasFit::ForOutput(float outputWidth, float outputHeight)
{
    CanvasFit fit;
    if (outputWidth <= 0 || outputHeight <= 0)
        return fit;
    fit.m_scale = std::min(outputWidth / CanvasWidth, outputHeight / CanvasHeight);
    fit.m_offsetX = (outputWidth - CanvasWidth * fit.m_scale) * 0.5f;
    fit.m_offsetY = (outputHeight - CanvasHeight * fit.m_scale) * 0.5f;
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
    if (x < 0 || y < 0 || x >= CanvasWidth || y >= CanvasHeight)
        return std::nullopt;
    return CanvasPoint { x, y };
}

CanvasPoint CanvasFit::ToCanvasClamped(float outputX, float outputY) const
{
    const float x = (outputX - m_offsetX) / m_scale;
    const float y = (outputY - m_offsetY) / m_scale;
    return { std::clamp(x, 0.0f, CanvasWidth - 1), std::clamp(y, 0.0f, CanvasHeight - 1) };
}

} // namespace engine
