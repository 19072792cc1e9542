#pragma once

#include "scene/GameScene.h"

namespace engine {
class GameObject;
}

// The economy's part of the game screen: the bottom menu with the upgrade list
// and the squad, the settings panel, the favourite pet by the table, the new-pet
// reveal, and the pools of flying rewards and damage numbers.
namespace EconomyScene {

// The bottom menu's height, its tabs included, in its own units.
inline constexpr float MenuHeight = 640;

struct Parts {
    engine::GameObject& root;
    engine::GameObject& controllers;
    engine::GameObject& gameplay;
    engine::GameObject& table;
    engine::GameObject& hud;
    engine::GameObject& flyingLayer;
    engine::GameObject& overlay; // the modal panels
};

void Build(const GameScene::Options& options, const Parts& parts);

} // namespace EconomyScene
