#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// One boost's button on the HUD: tappable while the boost rests, and while it
// runs an outline with the time it has left instead.
class BoostButtonScript : public engine::Behaviour {
public:
    // Scene references.
    engine::Button* btn = nullptr;
    engine::GameObject* inUseOutline = nullptr;
    engine::Text* remainingNumberText = nullptr;
    engine::Text* boostName = nullptr;
    engine::Text* boostNameActive = nullptr;

    void Start() override;

    // true: the button to tap; false: the running look with the time left.
    void UpdateButton(bool active);
    // `time` seconds as "04 : 05".
    void UpdateRemainingText(float time);

private:
    int m_shownSeconds = -1; // the time the text shows now; -1 before the first
};
