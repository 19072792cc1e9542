#pragma once

namespace engine {

// A scene loading in the background. It waits at progress 0.9 while
// allowSceneActivation is false; the scene is built at the end of the first
// frame that allows it, and then the operation is done.
class AsyncOperation {
public:
    bool allowSceneActivation = true;

    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }

private:
    friend class SceneManager;
    int m_sceneIndex = 0;
    float m_progress = 0;
    bool m_done = false;
};

} // namespace engine
