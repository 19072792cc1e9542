#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Puts the Mega Meal button on its place in the screen's safe part, when the
// screen is first shown and whenever it changes size.
class SafeScreenScript : public engine::Behaviour {
public:
    engine::GameObject* mmTrans = nullptr;
    engine::GameObject* megaMealButtonTrans = nullptr;

    void Start() override;
    void Update() override;

private:
    void Place();
    unsigned m_placedFor = 0;
};
