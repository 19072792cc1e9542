#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}
class PanelsScript;

// Shows the bottom menu's body (its background, the open tab's content and the
// close button) while the panels controller has a tab open, and hides it, with
// every running row hold, when the menu closes from anywhere.
class BottomMenuView : public engine::Behaviour {
public:
    engine::GameObject* body = nullptr; // scene data
    PanelsScript* panels = nullptr;

    void Update() override { Sync(); }
    void Sync();
};
