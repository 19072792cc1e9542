/*
 * Works out where a rectangle sits on the canvas and the screen from its anchors, pivot, scale,
 * rotation and animation, and caches the results in m_derived. Resolved brings the ancestors up to
 * date first, then recomputes this object if it is not fresh. The world rectangle, the inverse map
 * and the screen placement are left until they are needed. Stamps mark each recomputation, and
 * shape stamps tell whether it changed the object's own rectangle.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Stamps are never reused, so a parent that is replaced by another never passes
// for the one a child was worked out under.
unsigned long long nextStamp = 0;

// A root lives under the scene root, whose own space is the canvas: the screen's.
CanvasRect CanvasSpace() { return { 0, 0, Screen::canvasWidth(), Screen::canvasHeight() }; }

} // namespace

// Null for a root, whether it has no parent or sits under the scene root; the canvas then serves
// as the parent's space.
const RectTransform* RectTransform::ParentTransform() const
{
    const GameObject* parent = m_owner->m_parent;
    return parent && !parent->m_isSceneRoot ? &parent->m_rect : nullptr;
}

unsigned long long RectTransform::ScreenGeneration() { return Screen::generation(); }

const RectTransform::Derived& RectTransform::Resolved() const
{
    const RectTransform* parent = ParentTransform();
    // Recompute reads the parent's stamps, map and rectangle, so the whole chain above must be
    // current first.
    if (parent)
        parent->Resolved();
    if (!Fresh(parent))
        Recompute(parent);
    return m_derived;
}

RectTransform::Placement RectTransform::PlaceIn(const CanvasRect& p) const
{
    Placement at;
    // With anchors at 0 and 1 in a parent 400 wide, a sizeDelta.x of -20 gives 380. With equal
    // anchors the size is sizeDelta alone.
    at.size = { (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y };
    Vector2 lo { p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height };
    Vector2 hi { p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height };
    // The pivot's fraction also picks the point between the anchors. In a parent running from 0 to
    // 400, that 380 wide rectangle with pivot 0.5 has its pivot at 200 and its left edge at 200 -
    // 190 = 10.
    Vector2 pivotAt = Vector2 { lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y } + anchoredPosition;
    at.inParent = { pivotAt.x - pivot.x * at.size.x, pivotAt.y - pivot.y * at.size.y, at.size.x, at.size.y };
    const CanvasRect& r = at.inParent;
    at.pivotInParent = { r.x + pivot.x * r.width, r.y + pivot.y * r.height };
    return at;
}

void RectTransform::Recompute(const RectTransform* parent, bool sameLayout) const
{
    Derived& d = m_derived;
    // sameLayout is the caller's word that this object's own fields have not changed; the shape
    // stamp shows whether the anchors still refer to the same rectangle.
    const bool onlyParentMoved = sameLayout && parent && d.parentShapeStamp == parent->m_derived.shapeStamp;
    d.parentStamp = parent ? parent->m_derived.stamp : Screen::generation();
    d.stamp = ++nextStamp;
    // These three depend on localToWorld, so both paths below drop them. hasScreenShape stays, as
    // WorkOutScreen compares the shape itself.
    d.hasWorldRect = d.hasWorldToLocal = d.hasScreen = false;
    if (onlyParentMoved) {
        // The same place in a parent of the same shape: only the map to the canvas changes.
        d.localToWorld = parent->m_derived.localToWorld * d.localToParent;
        d.determinant = d.localToWorld.Determinant();
        return;
    }
    d.layout = *this;
    d.parent = parent;
    d.parentShapeStamp = parent ? parent->m_derived.shapeStamp : 0;

    // The space the anchors refer to: the parent's own rectangle, or the canvas.
    const Placement at = PlaceIn(parent ? parent->m_derived.localRect : CanvasSpace());
    // The pivot is the origin of local space: a width of 100 with pivot.x 0.25 runs from -25 to
    // 75.
    const CanvasRect localRect { -pivot.x * at.size.x, -pivot.y * at.size.y, at.size.x, at.size.y };
    // Zero means never worked out, as the first stamp is 1. An unchanged rectangle keeps its old
    // shape stamp, which lets children take the short path when this object only moves.
    if (d.shapeStamp == 0 || std::memcmp(&localRect, &d.localRect, sizeof localRect) != 0)
        d.shapeStamp = d.stamp;
    d.size = at.size;
    d.localRect = localRect;
    d.localRectInParent = at.inParent;
    // Animation enters only here, in the map: it never changes the size or the shape stamp.
    d.localToParent = Affine::TranslateRotateScale(at.pivotInParent + animation.position, rotation + animation.rotation, localScale * animation.scale);
    d.localToWorld = parent ? parent->m_derived.localToWorld * d.localToParent : d.localToParent;
    d.determinant = d.localToWorld.Determinant();
}

// `d` must be this object's own m_derived, since the inverse is stored through the member and
// returned through `d`. Test the determinant before calling, as a map scaled to nothing has no
// inverse.
const Affine& RectTransform::WorldToLocalOf(const Derived& d) const
{
    if (!d.hasWorldToLocal) {
        m_derived.worldToLocal = d.localToWorld.Inverse();
        m_derived.hasWorldToLocal = true;
    }
    return d.worldToLocal;
}

void RectTransform::WorkOutScreen(const Derived& d) const
{
    // Asked first, while little is held in registers across the call.
    const float canvasHeight = Screen::canvasHeight();
    const Affine& toWorld = d.localToWorld;
    const CanvasRect& local = d.localRect;
    // Size, mirroring and angle follow from these six values, so an object that merely slides
    // keeps them and only its centre is worked out again.
    const Derived::ScreenShape shape { toWorld.a, toWorld.b, toWorld.c, toWorld.d, local.width, local.height };
    if (!d.hasScreenShape || std::memcmp(&shape, &d.screenShape, sizeof shape) != 0) {
        m_derived.screen.w = std::abs(local.width) * toWorld.ScaleX().Magnitude();
        m_derived.screen.h = std::abs(local.height) * toWorld.ScaleY().Magnitude();
        m_derived.mirrored = d.determinant < 0;
        // A mirrored object is taken as a flip plus a turn. With a = -1, b = 0 and a negative
        // determinant, the negated axis gives an angle of 0 instead of 180 degrees.
        const float x = d.mirrored ? -toWorld.a : toWorld.a;
        const float y = d.mirrored ? -toWorld.b : toWorld.b;
        // Most objects are upright: no arc tangent for them.
        float ccw = y == 0 && x > 0 ? 0.0f : std::atan2(y, x);
        float clockwise = -ccw * 180.0f / 3.14159265358979f;
        if (std::abs(clockwise) < 1e-4f)
            clockwise = 0;
        m_derived.clockwise = clockwise;
        m_derived.screenShape = shape;
        m_derived.hasScreenShape = true;
    }
    const Vector2 center = toWorld.Apply(local.center());
    const float w = d.screen.w, h = d.screen.h;
    m_derived.screen.x = center.x - w / 2;
    // Screen y runs down: on a canvas 1000 high, a centre at 700 and a height of 100 put the top
    // at 1000 - 700 - 50 = 250.
    m_derived.screen.y = canvasHeight - center.y - h / 2;
    m_derived.hasScreen = true;
}

CanvasRect RectTransform::WorldRect() const
{
    const Derived& d = Resolved();
    if (!d.hasWorldRect) {
        const Affine& m = d.localToWorld;
        const CanvasRect& own = d.localRect;
        // All four corners are needed: once the object is turned, any of them may be the
        // outermost.
        Vector2 corners[4] = { m.Apply(own.min()), m.Apply(own.max()), m.Apply({ own.x, own.y + own.height }), m.Apply({ own.x + own.width, own.y }) };
        Vector2 lo = corners[0], hi = corners[0];
        for (Vector2 c : corners) {
            lo = { std::min(lo.x, c.x), std::min(lo.y, c.y) };
            hi = { std::max(hi.x, c.x), std::max(hi.y, c.y) };
        }
        m_derived.worldRect = { lo.x, lo.y, hi.x - lo.x, hi.y - lo.y };
        m_derived.hasWorldRect = true;
    }
    return d.worldRect;
}

void RectTransform::SetWidth(float width)
{
    const RectTransform* parent = ParentTransform();
    const CanvasRect p = parent ? parent->LocalRect() : CanvasSpace();
    // PlaceIn's size formula solved for sizeDelta: stretched across a parent 400 wide, a width of
    // 300 needs -100.
    sizeDelta.x = width - (anchorMax.x - anchorMin.x) * p.width;
}

void RectTransform::SetHeight(float height)
{
    const RectTransform* parent = ParentTransform();
    const CanvasRect p = parent ? parent->LocalRect() : CanvasSpace();
    sizeDelta.y = height - (anchorMax.y - anchorMin.y) * p.height;
}

Vector2 RectTransform::position() const { return Resolved().localToWorld.Apply({ 0, 0 }); }

bool RectTransform::ContainsInLocal(const CanvasRect& box, Vector2 canvasPoint) const
{
    const Derived& d = Resolved();
    return d.determinant != 0 && box.Contains(WorldToLocalOf(d).Apply(canvasPoint));
}

void RectTransform::SetPosition(Vector2 canvasPoint)
{
    // Only the parent's map is needed: this object is about to move anyway.
    const RectTransform* parent = ParentTransform();
    if (parent) {
        const Derived& above = parent->Resolved();
        if (above.determinant == 0)
            return; // a parent scaled to nothing has no point to move to
        SetPosition(canvasPoint, parent->WorldToLocalOf(above), parent->m_derived.localRect);
        return;
    }
    // The animation offset is counted in, so the pivot lands on the point as displayed, not as
    // laid out.
    const Vector2 at = PlaceIn(CanvasSpace()).pivotInParent + animation.position;
    anchoredPosition += canvasPoint - at;
}

// The map and the rectangle must both belong to this object's current parent.
void RectTransform::SetPosition(Vector2 canvasPoint, const Affine& parentFromCanvas, const CanvasRect& parentRect)
{
    const Vector2 at = PlaceIn(parentRect).pivotInParent + animation.position;
    anchoredPosition += parentFromCanvas.Apply(canvasPoint) - at;
}

// Leaves `animation` alone, so an offset or scale under way here carries on over the new layout.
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
