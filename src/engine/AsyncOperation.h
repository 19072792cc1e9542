#pragma once

namespace engine {

// A scene loading in the background. It waits at progress 0.9 while
// allowSceneActivation is false; the scene is built at the end of the first
// frame that allows it, and then the operation is done.
class AsyncOperation {
public:
    bool allowSceneActivation = true;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }

private:
    friend class SceneManager;
    int sceneIndex_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

} // namespace engine
