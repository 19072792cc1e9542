#pragma once

#include "engine/Vector2.h"

namespace engine {

class BoxCollider;
class GameObject;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector2 point; // canvas
    GameObject* gameObject() const;
};

// Ray casts against the colliders of the current engine's tree.
class Physics {
public:
    // The topmost (last drawn) enabled collider of an active object under the
    // point. False, with `hit` cleared, when there is none.
    static bool Raycast(Vector2 canvasPoint, RaycastHit& hit);
};

} // namespace engine
