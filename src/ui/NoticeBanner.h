#pragma once

#include "engine/Component.h"

#include <string_view>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// A short line over everything on screen that answers a tap the game refused
// ("Not enough Jewels!"), so the tap is not met with silence. It goes by itself
// after a few seconds of real time: the closet and the videos stop game time.
class NoticeBanner : public engine::Behaviour {
public:
    static constexpr float ShownSeconds = 2.5f;

    // Scene references: the banner (hidden between notices) and its text.
    engine::GameObject* banner = nullptr;
    engine::Text* messageText = nullptr;

    void Show(std::string_view message);
    void Update() override;

private:
    float m_secondsLeft = 0;
};
