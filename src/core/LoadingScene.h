#pragma once

#include "engine/Component.h"

namespace engine {
class AsyncOperation;
}

// The loading screen: loads the game scene in the background and holds it back
// until the screen's animation lets it in.
class LoadingScene : public engine::Behaviour {
public:
    engine::AsyncOperation* sceneToLoad = nullptr;

    void Start() override;
    void CanLoadNextScene();
};
