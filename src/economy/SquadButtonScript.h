#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// One squad member's button in the squad panel: a select button while another
// member eats, an outline while this one does, and a greyed look while a switch
// is under way.
class SquadButtonScript : public engine::Behaviour {
public:
    // Scene references.
    engine::GameObject* selectButton = nullptr;
    engine::GameObject* inUseOutline = nullptr;
    engine::GameObject* useButton = nullptr;
    engine::GameObject* notActiveButton = nullptr;
    engine::GameObject* affinityMark = nullptr; // this member is the hungriest at the location

    void ButtonInUse(bool inUse);
    void ShowAffinity(bool hungriest);
    void SetActiveButton(bool active);
};
