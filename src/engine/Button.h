#pragma once

#include "engine/Component.h"

#include <functional>

namespace engine {

// Clicks when a touch begins and ends on it (or on something inside it). It
// draws nothing itself: its Image does; while held it darkens `pressedTint`
// over its rectangle, so a press shows.
class Button : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    Color pressedTint { 0, 0, 0, 40 };

    Button() = default;
    explicit Button(std::function<void()> click)
        : onClick(std::move(click)) { }
    Button(const Button& other)
        : Component(other)
        , onClick(other.onClick)
        , interactable(other.interactable)
        , pressedTint(other.pressedTint) { }

    bool pressed() const { return m_pressed; }
    // As a tap would, for code that clicks on the player's behalf.
    void Click();

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const override;
    bool BlocksTouches() const override { return true; }
    bool WantsPress() const override { return interactable; }
    void OnPress(Vector2) override { m_pressed = true; }
    void OnRelease(Vector2) override { m_pressed = false; }
    void OnClick() override { Click(); }

private:
    bool m_pressed = false;
};

} // namespace engine
