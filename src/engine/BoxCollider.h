#pragma once

#include "engine/Component.h"

namespace engine {

// A touch area for Physics::Raycast: the object's rectangle, or a box of
// `size` centred on the object's pivot moved by `center` (both in the object's
// own units, so they scale and turn with it). The running engine keeps a list
// of its colliders, so a ray cast looks at colliders only.
class BoxCollider : public Component {
public:
    Vector2 size;   // zero: the object's rectangle
    Vector2 center; // offset of the box, when size is given

    BoxCollider() = default;
    explicit BoxCollider(Vector2 boxSize, Vector2 boxCenter = {})
        : size(boxSize)
        , center(boxCenter) { }
    // A copy is a new collider: it joins the engine's list when its object takes it.
    BoxCollider(const BoxCollider& other)
        : Component(other)
        , size(other.size)
        , center(other.center) { }
    ~BoxCollider() override;

    // Whether the canvas point falls inside, wherever the object is now.
    bool Contains(Vector2 canvasPoint) const;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

protected:
    void Attached() override;

private:
    friend class Engine;
    int m_slot = -1; // in the engine's list; -1 when not listed
};

} // namespace engine
