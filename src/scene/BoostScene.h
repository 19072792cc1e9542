#pragma once

namespace engine {
class GameObject;
}

// The boosts' part of the game screen: the row of three boost buttons, the
// boosts' sparkles over the table, the two helper figures at the table's sides,
// and the controls of the boost panel that start a boost.
namespace BoostScene {

// Call once the HUD, the table and the panels are built.
void Build(engine::GameObject& root);

} // namespace BoostScene
