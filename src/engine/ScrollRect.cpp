#include "engine/ScrollRect.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

float Min(const CanvasRect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Length(const CanvasRect& r, int axis) { return axis == 0 ? r.width : r.height; }

} // namespace

float ScrollRect::Normalized(int axis) const
{
    if (!content)
        return 0;
    CanvasRect view = gameObject().Rect().WorldRect();
    CanvasRect bounds = content->Rect().WorldRect();
    float hidden = Length(bounds, axis) - Length(view, axis);
    if (hidden <= 0)
        return Min(view, axis) > Min(bounds, axis) ? 1.0f : 0.0f;
    return (Min(view, axis) - Min(bounds, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float t)
{
    if (!content)
        return;
    CanvasRect view = gameObject().Rect().WorldRect();
    CanvasRect bounds = content->Rect().WorldRect();
    float hidden = Length(bounds, axis) - Length(view, axis);
    // Content that fits the view (a list that has just shrunk, say) sits at its start,
    // never where a longer list had been scrolled to.
    float wantedMin = hidden <= 0 ? Min(view, axis) : Min(view, axis) - std::clamp(t, 0.0f, 1.0f) * hidden;
    Vector2 move = axis == 0 ? Vector2 { wantedMin - bounds.x, 0 } : Vector2 { 0, wantedMin - bounds.y };
    RectTransform& rect = content->Rect();
    rect.SetPosition(rect.position() + move);
}

Vector2 ScrollRect::normalizedPosition() const { return { Normalized(0), Normalized(1) }; }

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalized(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalized(1, y); }

void ScrollRect::OnWheel(Vector2 notches)
{
    // Turning the wheel up shows what is above, as dragging down does; a list that
    // only scrolls sideways takes the wheel's turns as going right.
    Vector2 delta { -notches.x * WheelStep, -notches.y * WheelStep };
    if (horizontal && !vertical)
        delta.x += notches.y * WheelStep;
    OnDrag({}, delta);
}

void ScrollRect::OnDrag(Vector2, Vector2 delta)
{
    if (!content)
        return;
    // The content follows the finger: dragging up shows what is further down.
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical))
            continue;
        CanvasRect view = gameObject().Rect().WorldRect();
        CanvasRect bounds = content->Rect().WorldRect();
        float hidden = Length(bounds, axis) - Length(view, axis);
        if (hidden <= 0)
            continue;
        float step = axis == 0 ? delta.x : delta.y;
        float t = (Min(view, axis) - (Min(bounds, axis) + step)) / hidden;
        SetNormalized(axis, t);
    }
    if (onValueChanged)
        onValueChanged(normalizedPosition());
}

} // namespace engine
