#pragma once

#include "engine/Component.h"

#include <functional>

namespace engine {

class GameObject;

// A view onto `content`, a larger object inside it, moved by dragging along
// the allowed axes and kept within its edges. It cuts what is under it to its
// own rectangle. A normalized position of 0 shows the left or bottom end of
// the content, 1 the right or top end.
class ScrollRect : public Component {
public:
    GameObject* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    // After a drag has moved the content, with the new normalized position.
    std::function<void(Vector2)> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    bool BlocksTouches() const override { return true; }
    bool WantsDrag() const override { return content != nullptr; }
    void OnDrag(Vector2 canvasPoint, Vector2 delta) override;
    // Canvas units one notch of the wheel moves the content.
    static constexpr float WheelStep = 120;
    void OnWheel(Vector2 notches) override;
    bool ClipsChildren() const override { return true; }

private:
    float Normalized(int axis) const;
    void SetNormalized(int axis, float t);
};

} // namespace engine
