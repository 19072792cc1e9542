#pragma once

#include "scene/GameScene.h"

namespace engine {
class GameObject;
}

// The closet's part of the game screen: the dressed layers of the squad members'
// figures at the table, the closet screen with its lists, figures and the daily
// bundle, and the HUD's closet button.
namespace ClosetScene {

struct Parts {
    engine::GameObject& controllers;
    engine::GameObject& hud;
    engine::GameObject& overlay;
};

void Build(const GameScene::Options& options, const Parts& parts);

} // namespace ClosetScene
