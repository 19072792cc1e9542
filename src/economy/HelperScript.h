#pragma once

#include "engine/Component.h"

namespace engine {
class Animator;
}

// One of the two helper figures at the sides of the table while the helpers
// boost runs. When its figure comes back on screen after leaving, its side of
// the table gets a new member.
class HelperScript : public engine::Behaviour {
public:
    bool left = false; // the figure on the left side (set in the scene)
    engine::Animator* anim = nullptr;

    void OnEnable() override;
    // Called by the figure's animation when it comes back on screen.
    void EnterTheScreen();
};
