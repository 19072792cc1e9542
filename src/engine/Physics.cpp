#include "engine/Physics.h"

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

BoxCollider* Topmost(const GameObject& object, Vector2 p)
{
    if (!object.ActiveSelf() || object.IsDestroyQueued())
        return nullptr;
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (BoxCollider* hit = Topmost(**it, p))
            return hit;
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (auto* collider = dynamic_cast<BoxCollider*>(it->get()); collider && collider->enabled && collider->Contains(p))
            return collider;
    return nullptr;
}

} // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

bool Physics::Raycast(Vector2 canvasPoint, RaycastHit& hit)
{
    hit = {};
    if (!Engine::HasCurrent())
        return false;
    const auto& roots = Engine::Current().Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (BoxCollider* collider = Topmost(**it, canvasPoint)) {
            hit.collider = collider;
            hit.point = canvasPoint;
            return true;
        }
    return false;
}

} // namespace engine
