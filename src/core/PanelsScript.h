#pragma once

#include "engine/Component.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

// Shows and hides the modal panels and pauses the player logic around them. It
// decides nothing about the game: callers say what to show, and the panels'
// buttons call back into the game.
class PanelsScript : public engine::Behaviour {
public:
    static PanelsScript* Instance;

    // Scene references.
    engine::GameObject* enteringMegaMealPanel = nullptr;
    engine::Animator* enteringMegaMealPanelAnim = nullptr;
    engine::Image* megaMealEnterPanelImage = nullptr;
    engine::Text* megaMealNameEnterText = nullptr;
    engine::GameObject* megaMealPanel = nullptr; // the Mega Meal won panel
    engine::Text* megaMealZoneText = nullptr;
    engine::Text* megaMealEarningsText = nullptr;
    engine::GameObject* bossTimer = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void Pause(bool pause);
    void EnterMegaMealPanel(bool open, bool fail);
    void DefeatMegaMealPanel(bool open, std::string_view earningsAmount, std::string_view zoneName);
    void CloseAllPanels();
};
