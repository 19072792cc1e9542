#pragma once

namespace engine {
class GameObject;
}
class PanelsScript;

// The besties: their cards in the bottom menu, the button that opens them, the
// favourite bestie beside the table and the bestie's upgrade panel.
namespace BestiesScene {

// The besties' panel of the bottom menu is bottom panel 3.
inline constexpr int BottomPanel = 3;

// The cards, the HUD button and the favourite; `root` is the game scene's root.
void Build(engine::GameObject& root, engine::GameObject& controllers);
// The upgrade and information panel, among the modal panels of `overlay`.
void BuildUpgradePanel(engine::GameObject& overlay, PanelsScript& panels);

} // namespace BestiesScene
