/*
 * Keeps a collider in the running engine's list from when its object takes it until its
 * destruction, and tests canvas points against its area.
 */
#include "engine/BoxCollider.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

BoxCollider::~BoxCollider()
{
    if (m_slot >= 0 && Engine::HasCurrent())
        Engine::Current().RemoveCollider(*this);
}

void BoxCollider::Attached()
{
    if (m_slot < 0 && Engine::HasCurrent())
        Engine::Current().AddCollider(*this);
}

bool BoxCollider::Contains(Vector2 canvasPoint) const
{
    const RectTransform& rect = gameObject().Rect();
    CanvasRect box = rect.LocalRect();
    // One non-zero side is enough to replace the rectangle; centre 10 with size 4 spans 8 to 12.
    if (size.x != 0 || size.y != 0)
        box = { center.x - size.x / 2, center.y - size.y / 2, size.x, size.y };
    return rect.ContainsInLocal(box, canvasPoint);
}

} // namespace engine
