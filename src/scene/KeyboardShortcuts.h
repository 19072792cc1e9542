#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// The desktop's keys, pressed as the player would tap: the space bar taps the meal,
// Escape taps the close control of the panel on top, or the settings gear when no
// panel is open. Each press is a real tap at the control, so whatever covers the
// control takes it, exactly as a click there would.
class KeyboardShortcuts : public engine::Behaviour {
public:
    engine::GameObject* settingsButton = nullptr; // the gear, set by the scene

    void Update() override;

    // The close control of the topmost open panel, or null.
    static engine::GameObject* TopmostCloseControl(engine::GameObject& sceneRoot);
};
