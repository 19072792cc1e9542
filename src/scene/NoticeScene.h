#pragma once

namespace engine {
class GameObject;
}

class UIManager;

// The notice that answers a refused tap: a short dark line over every other
// screen of the game (the closet and the lessons' overlay included).
namespace NoticeScene {

// Call after every other part of the game screen is built, so the notice lies on top.
void Build(engine::GameObject& root, UIManager& ui);

} // namespace NoticeScene
