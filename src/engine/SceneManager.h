#pragma once

#include "engine/AsyncOperation.h"

#include <functional>

namespace engine {

// Scenes by number. A scene is a builder that creates its root objects
// (Engine::AddRoot). Loading destroys every root not kept with
// DontDestroyOnLoad, then runs the builder, at the end of the frame.
class SceneManager {
public:
    static void RegisterScene(int index, std::function<void()> build);
    static void LoadScene(int index);
    // The operation stays valid until the engine ends. A later load request replaces it.
    static AsyncOperation& LoadSceneAsync(int index);
    // -1 before the first load.
    static int ActiveSceneIndex();

    // The engine's side: the end of every frame.
    static void RunPendingLoad();
    static void Reset();       // forgets loads and the active scene; the registered scenes stay
    static void ClearScenes(); // forgets the registered scenes too, for tests
};

} // namespace engine
