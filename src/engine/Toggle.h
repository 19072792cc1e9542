#pragma once

#include "engine/Component.h"

#include <functional>

namespace engine {

class GameObject;

// An on/off switch that flips when clicked. `graphic` (the check mark, say) is
// shown while it is on.
class Toggle : public Component {
public:
    std::function<void(bool)> onValueChanged;
    bool interactable = true;
    GameObject* graphic = nullptr;

    Toggle() = default;
    explicit Toggle(bool on)
        : m_isOn(on) { }

    bool isOn() const { return m_isOn; }
    // Calls onValueChanged when the value changes.
    void SetIsOn(bool on);
    // For code restoring a saved setting: no callback.
    void SetIsOnWithoutNotify(bool on);

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    bool BlocksTouches() const override { return true; }
    bool WantsPress() const override { return interactable; }
    void OnClick() override { SetIsOn(!m_isOn); }

private:
    void ShowGraphic() const;
    bool m_isOn = true;
};

} // namespace engine
