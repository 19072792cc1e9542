#pragma once

#include "engine/Component.h"
#include "engine/TouchFlag.h"

#include <functional>

namespace engine {

// A bar filled from the left in proportion to value between minValue and
// maxValue (a health bar, a timer). Set interactable for one the player drags.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    Color backgroundColor { 0, 0, 0, 96 };
    Color fillColor { 255, 255, 255, 255 };
    float cornerRadius = 0;
    TouchFlag interactable { false };
    // Called when the player moves it, not when code sets value.
    std::function<void(float)> onValueChanged;

    // 0 to 1, clamped; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const override;
    bool BlocksTouches() const override { return interactable; }
    bool WantsPress() const override { return interactable; }
    bool WantsDrag() const override { return interactable; }
    void OnPress(Vector2 canvasPoint) override { MoveTo(canvasPoint); }
    void OnDrag(Vector2 canvasPoint, Vector2) override { MoveTo(canvasPoint); }

private:
    void MoveTo(Vector2 canvasPoint);
};

} // namespace engine
