#pragma once

#include "scene/GameScene.h"

namespace engine {
class GameObject;
}

// The developer panel, built only into a game started for development: a DEBUG
// button on the game screen opens it.
namespace DebugScene {

void Build(const GameScene::Options& options, engine::GameObject& controllers, engine::GameObject& hud, engine::GameObject& overlay);

} // namespace DebugScene
