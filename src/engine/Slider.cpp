/*
 * Turns a value into a partly filled bar and a touch into a value. Drawing and dragging both go
 * through the normalized 0 to 1 form, so neither leaves the range.
 */
#include "engine/Slider.h"

#include "engine/DrawList.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

float Slider::normalizedValue() const
{
    // Written negated so a NaN bound also returns 0 instead of reaching the division.
    if (!(maxValue > minValue))
        return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { value = minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f); }

void Slider::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    if (Color bg = WithAlpha(backgroundColor, alpha); bg.a > 0)
        list.Add(DrawCommand::Kind::Rect, rect, bg).cornerRadius = cornerRadius;
    float t = normalizedValue();
    if (t <= 0)
        return;
    ScreenRect fill = rect;
    fill.w = rect.w * t;
    if (list.flipX())
        fill.x = rect.x + rect.w - fill.w;
    // A radius of 10 on a fill 6 wide is cut to 3.
    list.Add(DrawCommand::Kind::Rect, fill, WithAlpha(fillColor, alpha)).cornerRadius = std::min(cornerRadius, fill.w / 2);
}

void Slider::MoveTo(Vector2 canvasPoint)
{
    CanvasRect r = gameObject().Rect().WorldRect();
    if (r.width <= 0)
        return;
    float before = value;
    SetNormalizedValue((canvasPoint.x - r.x) / r.width);
    if (value != before && onValueChanged) {
        // Calls a copy, so a handler that reassigns onValueChanged does not destroy itself
        // mid-call.
        auto handler = onValueChanged;
        handler(value);
    }
}

} // namespace engine
