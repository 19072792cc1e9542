#pragma once

namespace engine {
class GameObject;
}
class AnimationEventsScript;
class PanelsScript;
class PlayerScript;

// The flying gift: the figure that crosses the scene over the meal, and its panel
// with the reward, the collect button and the video button.
namespace GiftScene {

// `root` is the game scene's root (the figure joins its Gameplay), `overlay` the modal panels.
void Build(engine::GameObject& root, engine::GameObject& overlay, PanelsScript& panels, PlayerScript& player,
    AnimationEventsScript& events);

} // namespace GiftScene
