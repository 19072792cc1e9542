#include "engine/RectTransform.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

// The space an object's anchors refer to: its parent's own rectangle, or the
// canvas for an object with no parent (the scene root).
CanvasRect ParentSpaceRect(const GameObject& owner)
{
    if (const GameObject* parent = owner.Rect().gameObject().Parent())
        return parent->Rect().LocalRect();
    // A root lives under the scene root, whose own space is the canvas.
    return { 0, 0, CanvasWidth, CanvasHeight };
}

} // namespace

Vector2 RectTransform::Size() const
{
    CanvasRect p = ParentSpaceRect(*owner_);
    return { (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y };
}

void RectTransform::SetWidth(float width)
{
    CanvasRect p = ParentSpaceRect(*owner_);
    sizeDelta.x = width - (anchorMax.x - anchorMin.x) * p.width;
}

void RectTransform::SetHeight(float height)
{
    CanvasRect p = ParentSpaceRect(*owner_);
    sizeDelta.y = height - (anchorMax.y - anchorMin.y) * p.height;
}

CanvasRect RectTransform::LocalRectInParent() const
{
    CanvasRect p = ParentSpaceRect(*owner_);
    Vector2 size = Size();
    Vector2 lo { p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height };
    Vector2 hi { p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height };
    Vector2 pivotAt = Vector2 { lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y } + anchoredPosition;
    return { pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y };
}

CanvasRect RectTransform::LocalRect() const
{
    Vector2 size = Size();
    return { -pivot.x * size.x, -pivot.y * size.y, size.x, size.y };
}

Affine RectTransform::LocalToParent() const
{
    CanvasRect r = LocalRectInParent();
    Vector2 pivotAt { r.x + pivot.x * r.width, r.y + pivot.y * r.height };
    return Affine::TranslateRotateScale(pivotAt + animation.position, rotation + animation.rotation, localScale * animation.scale);
}

Affine RectTransform::LocalToWorld() const
{
    Affine local = LocalToParent();
    if (const GameObject* parent = owner_->Parent())
        return parent->Rect().LocalToWorld() * local;
    return local;
}

CanvasRect RectTransform::WorldRect() const
{
    Affine m = LocalToWorld();
    CanvasRect r = LocalRect();
    Vector2 corners[4] = { m.Apply(r.min()), m.Apply(r.max()), m.Apply({ r.x, r.y + r.height }), m.Apply({ r.x + r.width, r.y }) };
    Vector2 lo = corners[0], hi = corners[0];
    for (Vector2 p : corners) {
        lo = { std::min(lo.x, p.x), std::min(lo.y, p.y) };
        hi = { std::max(hi.x, p.x), std::max(hi.y, p.y) };
    }
    return { lo.x, lo.y, hi.x - lo.x, hi.y - lo.y };
}

Vector2 RectTransform::position() const { return LocalToWorld().Apply({ 0, 0 }); }

void RectTransform::SetPosition(Vector2 canvasPoint)
{
    Affine parentToWorld;
    if (const GameObject* parent = owner_->Parent())
        parentToWorld = parent->Rect().LocalToWorld();
    if (parentToWorld.Determinant() == 0)
        return; // a parent scaled to nothing has no point to move to
    Vector2 target = parentToWorld.Inverse().Apply(canvasPoint);
    Affine local = LocalToParent();
    anchoredPosition += target - Vector2 { local.tx, local.ty };
}

void RectTransform::CopyLayoutFrom(const RectTransform& other)
{
    anchorMin = other.anchorMin;
    anchorMax = other.anchorMax;
    anchoredPosition = other.anchoredPosition;
    sizeDelta = other.sizeDelta;
    pivot = other.pivot;
    localScale = other.localScale;
    rotation = other.rotation;
}

} // namespace engine
