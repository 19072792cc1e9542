/*
 * Finds the topmost collider under a canvas point in one pass over the current engine's colliders,
 * keeping the best candidate so far. Draw order decides between objects, and component order
 * decides within one object.
 */
#include "engine/Physics.h"

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// Looks the component up by address in its owner's list; a later place there counts as higher in
// Above.
int ComponentIndex(const Component& component)
{
    const auto& components = component.gameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &component)
            return static_cast<int>(i);
    return -1;
}

// The later drawn is on top; on one object, the later added.
bool Above(const BoxCollider& a, const BoxCollider& b)
{
    if (&a.gameObject() == &b.gameObject())
        return ComponentIndex(a) > ComponentIndex(b);
    return a.gameObject().DrawnAfter(b.gameObject());
}

} // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

bool Physics::Raycast(Vector2 canvasPoint, RaycastHit& hit)
{
    // Cleared before any return, so a miss leaves a null collider and gameObject() gives null.
    hit = {};
    if (!Engine::HasCurrent())
        return false;
    BoxCollider* top = nullptr;
    for (BoxCollider* collider : Engine::Current().Colliders()) {
        if (!collider->enabled || !collider->gameObject().ActiveInHierarchy() || !collider->Contains(canvasPoint))
            continue;
        // Rare checks last: only colliders under the point get this far.
        if (!collider->gameObject().InLiveScene() || (top && !Above(*collider, *top)))
            continue;
        top = collider;
    }
    if (!top)
        return false;
    hit.collider = top;
    hit.point = canvasPoint;
    return true;
}

} // namespace engine
