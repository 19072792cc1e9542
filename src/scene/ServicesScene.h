#pragma once

#include "scene/GameScene.h"

namespace engine {
class GameObject;
}

// The services' part of the game scene: the ad and analytics controllers (made
// once, they outlive the scene), the audio controller with its sources and
// clips, the notifications controller and the animation callbacks.
namespace ServicesScene {

void Build(const GameScene::Options& options, engine::GameObject& controllers);

} // namespace ServicesScene
