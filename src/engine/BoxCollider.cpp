#include "engine/BoxCollider.h"

#include "engine/GameObject.h"

namespace engine {

bool BoxCollider::Contains(Vector2 canvasPoint) const
{
    const RectTransform& rect = gameObject().Rect();
    Affine toWorld = rect.LocalToWorld();
    if (toWorld.Determinant() == 0)
        return false;
    CanvasRect box = rect.LocalRect();
    if (size.x != 0 || size.y != 0)
        box = { center.x - size.x / 2, center.y - size.y / 2, size.x, size.y };
    return box.Contains(toWorld.Inverse().Apply(canvasPoint));
}

} // namespace engine
