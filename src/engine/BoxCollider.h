#pragma once

#include "engine/Component.h"

namespace engine {

// A touch area for Physics::Raycast: the object's rectangle, or a box of
// `size` centred on the object's pivot moved by `center` (both in the object's
// own units, so they scale and turn with it).
class BoxCollider : public Component {
public:
    Vector2 size;   // zero: the object's rectangle
    Vector2 center; // offset of the box, when size is given

    BoxCollider() = default;
    explicit BoxCollider(Vector2 boxSize, Vector2 boxCenter = {}) : size(boxSize), center(boxCenter) { }

    // Whether the canvas point falls inside, wherever the object is now.
    bool Contains(Vector2 canvasPoint) const;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

} // namespace engine
