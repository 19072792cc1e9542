#pragma once

#include "engine/Component.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine

// One location's tile on the progression map, in one of four stages: still
// ahead (0), reached before (1), current (2), passed (3).
class JourneyImageScript : public engine::Behaviour {
public:
    engine::Image* locationImage = nullptr;
    // The tile's look for stages 0, 1 and 2, as the picture and its tint; a passed
    // tile looks like the current one with its done mark.
    std::array<std::string, 3> sprites;
    std::array<engine::Color, 3> tints {};
    engine::GameObject* doneImage = nullptr;
    engine::GameObject* eatMoreText = nullptr;
    engine::GameObject* nameTrans = nullptr;

    void SetStage(int stageNumb);
    int Stage() const { return m_stage; }

private:
    int m_stage = -1;
};
