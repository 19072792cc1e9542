#pragma once

#include "engine/Affine.h"
#include "engine/Backend.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

class GameObject;

// A rectangle on the canvas, y up, origin at the bottom-left.
struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return { x, y }; }
    Vector2 max() const { return { x + width, y + height }; }
    Vector2 center() const { return { x + width / 2, y + height / 2 }; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The values that place an object: what a scene sets and an animation moves.
struct RectLayout {
    Vector2 anchorMin { 0.5f, 0.5f };
    Vector2 anchorMax { 0.5f, 0.5f };
    Vector2 anchoredPosition;
    Vector2 sizeDelta { 100, 100 };
    Vector2 pivot { 0.5f, 0.5f };
    Vector2 localScale { 1, 1 }; // negative mirrors
    float rotation = 0;          // degrees, counter-clockwise, about the pivot

    // What an animation adds on top of the layout, so that a clip can move,
    // scale and turn an object and stopping it restores the layout.
    struct AnimationOffset {
        Vector2 position;       // canvas units, added to anchoredPosition
        Vector2 scale { 1, 1 }; // multiplies localScale
        float rotation = 0;     // degrees, added to rotation
    } animation;
};

// Where an object sits inside its parent's rectangle. The anchors are fractions
// of the parent's rectangle; with both anchors at one point, sizeDelta is the
// size, otherwise it is added to the stretched size. anchoredPosition moves the
// pivot from the point between the anchors that the pivot picks out.
// Root objects are laid out on the whole canvas.
//
// What follows from the layout (sizes, rectangles, the maps to the parent and to
// the canvas) is kept and worked out again only when this object's layout, the
// layout of something above it, or its parent has changed since.
class RectTransform : public RectLayout {
public:
    explicit RectTransform(GameObject& owner)
        : m_owner(&owner) { }
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // The unscaled size, from the anchors, sizeDelta and the parent's size.
    Vector2 Size() const { return Resolved().size; }
    void SetWidth(float width);   // keeps the anchors; changes sizeDelta.x
    void SetHeight(float height); // keeps the anchors; changes sizeDelta.y
    // The rectangle in canvas space, with every scale and offset above it applied
    // (the bounds, when something above it is rotated).
    CanvasRect WorldRect() const;
    // The pivot point in canvas space.
    Vector2 position() const;
    // Moves the object (through anchoredPosition) so its pivot lands on `canvasPoint`.
    void SetPosition(Vector2 canvasPoint);
    // The same for one of many children of a parent moved in a row, with the parent's
    // map from the canvas (its LocalToWorld().Inverse(), not scaled to nothing) and its
    // LocalRect() worked out once for all of them.
    void SetPosition(Vector2 canvasPoint, const Affine& parentFromCanvas, const CanvasRect& parentRect);
    // The rectangle in the parent's own space (origin at the parent's pivot).
    CanvasRect LocalRectInParent() const { return Resolved().localRectInParent; }
    // The rectangle in this object's own space: origin at the pivot, unscaled.
    CanvasRect LocalRect() const { return Resolved().localRect; }

    // From this object's own space to its parent's, and to the canvas.
    Affine LocalToParent() const { return Resolved().localToParent; }
    Affine LocalToWorld() const { return Resolved().localToWorld; }
    // Whether a canvas point falls inside `box`, a rectangle in this object's own
    // space; never for an object scaled to nothing.
    bool ContainsInLocal(const CanvasRect& box, Vector2 canvasPoint) const;

    // Copies the layout (not the animation offset) from another transform.
    void CopyLayoutFrom(const RectTransform& other);

private:
    friend class Engine;
    friend class TouchDispatcher;

    struct Derived {
        RectLayout layout;                     // the values these were worked out from
        const RectTransform* parent = nullptr; // null: laid out on the canvas
        unsigned long long parentStamp = 0;
        unsigned long long stamp = 0; // 0: never worked out
        // Changes only when the rectangle in its own space does (its size or pivot):
        // a child whose parent only moved keeps its place in the parent.
        unsigned long long shapeStamp = 0;
        unsigned long long parentShapeStamp = 0;
        Vector2 size;
        CanvasRect localRect, localRectInParent;
        Affine localToParent, localToWorld;
        float determinant = 1;
        // Worked out when first asked for.
        bool hasWorldRect = false, hasWorldToLocal = false, hasScreen = false;
        CanvasRect worldRect;
        Affine worldToLocal;
        // How the object is drawn: its rectangle on the screen (y down, scale
        // applied), turned clockwise by `clockwise` degrees, maybe mirrored.
        ScreenRect screen;
        float clockwise = 0;
        bool mirrored = false;
        // What the size and turn on the screen were worked out from: the map's
        // linear part and the own rectangle's size. An object whose parent only
        // moved keeps them, and only its place is worked out again.
        struct ScreenShape {
            float a = 0, b = 0, c = 0, d = 0, width = 0, height = 0;
        } screenShape;
        bool hasScreenShape = false;
    };
    struct Placement {
        Vector2 size;
        CanvasRect inParent;
        Vector2 pivotInParent;
    };

    // Checks every transform above, then this one.
    const Derived& Resolved() const;
    // For walks down the tree that have just resolved `parent`, this object's
    // parent transform (null for a root).
    const Derived& ResolvedBelowFresh(const RectTransform* parent) const
    {
        // Fresh, with the layout compared once: a stale object's Recompute is told the answer.
        const bool sameLayout = SameLayoutUnder(parent);
        if (!sameLayout || (parent ? parent->m_derived.stamp : ScreenGeneration()) != m_derived.parentStamp)
            Recompute(parent, sameLayout);
        return m_derived;
    }
    const Affine& WorldToLocalOf(const Derived& resolved) const;
    // Inline: the draw walk asks for every object it draws, and most are placed already.
    void PlaceOnScreen(const Derived& resolved) const
    {
        if (!resolved.hasScreen)
            WorkOutScreen(resolved);
    }
    void WorkOutScreen(const Derived& resolved) const;
    const RectTransform* ParentTransform() const;
    bool Fresh(const RectTransform* parent) const
    {
        // A root is laid out on the canvas: it stands for its parent, and its stamp is
        // the screen's generation, so a new screen size works everything out again.
        return m_derived.stamp != 0 && m_derived.parent == parent && (parent ? parent->m_derived.stamp : ScreenGeneration()) == m_derived.parentStamp
            && SameLayout(m_derived.layout, *this);
    }
    static unsigned long long ScreenGeneration();
    // Bit for bit: a NaN that stays put counts as unchanged; -0 and 0 only cost a recompute.
    // Every object the draw walk meets is checked, so this is the engine's hottest comparison.
    static bool SameLayout(const RectLayout& a, const RectLayout& b)
    {
        static_assert(sizeof(RectLayout) == 72);
        const auto* pa = reinterpret_cast<const unsigned char*>(&a);
        const auto* pb = reinterpret_cast<const unsigned char*>(&b);
        std::uint64_t ta, tb;
        std::memcpy(&ta, pa + 64, 8);
        std::memcpy(&tb, pb + 64, 8);
        if (ta != tb)
            return false;
#if defined(__SSE2__)
        auto same = [&](int at) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + at)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + at)));
        };
        const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(16)), _mm_and_si128(same(32), same(48)));
        return _mm_movemask_epi8(all) == 0xFFFF;
#else
        return std::memcmp(pa, pb, 64) == 0;
#endif
    }
    // Worked out under this parent before, from a layout that has not changed since.
    bool SameLayoutUnder(const RectTransform* parent) const
    {
        return m_derived.stamp != 0 && m_derived.parent == parent && SameLayout(m_derived.layout, *this);
    }
    void Recompute(const RectTransform* parent) const { Recompute(parent, SameLayoutUnder(parent)); }
    void Recompute(const RectTransform* parent, bool sameLayout) const;
    Placement PlaceIn(const CanvasRect& parentSpace) const;

    GameObject* m_owner;
    mutable Derived m_derived;
};

} // namespace engine
