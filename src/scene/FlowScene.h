#pragma once

#include "scene/GameScene.h"

namespace engine {
class GameObject;
}

// The game flow's part of the scenes: the loading screen (scene 0), and in the
// game scene the flow controller, its panels, the story balloons and the map.
namespace FlowScene {

// Builds scene 0: the save owner (once) and the loading screen.
void BuildLoading(const GameScene::Options& options);

// Adds the flow to the game scene; `controllers` holds the controllers, `overlay`
// the panels above the HUD. Call after the Mega Meal panels are built.
void Build(const GameScene::Options& options, engine::GameObject& root, engine::GameObject& controllers,
    engine::GameObject& overlay);

} // namespace FlowScene
