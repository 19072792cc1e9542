/*
 * Keeps a table of scene builders and at most one pending load. The load calls only record a
 * request, and RunPendingLoad later carries it out, so the objects of the current scene outlive
 * the call that asked for the change.
 */
#include "engine/SceneManager.h"

#include "engine/Debug.h"
#include "engine/Engine.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct State {
    std::map<int, std::function<void()>> scenes;
    std::vector<std::unique_ptr<AsyncOperation>> operations;
    bool pending = false;
    int pendingIndex = 0;
    AsyncOperation* pendingOperation = nullptr;
    int active = -1;
};

State& S()
{
    static State state;
    return state;
}

bool Known(int index, const char* what)
{
    if (S().scenes.count(index))
        return true;
    Debug::LogWarning(std::string(what) + ": scene " + std::to_string(index) + " is not registered");
    return false;
}

} // namespace

void SceneManager::RegisterScene(int index, std::function<void()> build) { S().scenes[index] = std::move(build); }

void SceneManager::LoadScene(int index)
{
    if (!Known(index, "LoadScene"))
        return;
    auto& s = S();
    s.pending = true;
    s.pendingIndex = index;
    s.pendingOperation = nullptr;
}

AsyncOperation& SceneManager::LoadSceneAsync(int index)
{
    auto& s = S();
    // Held by pointer, so the returned reference stays good when the vector grows; Reset ends its
    // life.
    auto& op = *s.operations.emplace_back(std::make_unique<AsyncOperation>());
    op.m_sceneIndex = index;
    if (!Known(index, "LoadSceneAsync")) {
        op.m_done = true; // nothing to wait for; the current scene stays
        return op;
    }
    s.pending = true;
    s.pendingIndex = index;
    s.pendingOperation = &op;
    return op;
}

int SceneManager::ActiveSceneIndex() { return S().active; }

void SceneManager::RunPendingLoad()
{
    auto& s = S();
    if (!s.pending)
        return;
    // A held-back operation leaves the request pending, so each later call checks it again, and
    // the old scene stays until activation is allowed.
    if (AsyncOperation* op = s.pendingOperation; op && !op->allowSceneActivation) {
        op->m_progress = 0.9f;
        return;
    }
    // Cleared before the teardown and the builder run, so a load requested by the builder stays
    // pending for the next call.
    s.pending = false;
    AsyncOperation* op = s.pendingOperation;
    s.pendingOperation = nullptr;
    Engine::Current().DestroySceneRoots();
    s.active = s.pendingIndex;
    // Copied: a builder may register scenes.
    auto build = s.scenes[s.pendingIndex];
    build();
    if (op) {
        op->m_progress = 1;
        op->m_done = true;
    }
}

void SceneManager::Reset()
{
    auto& s = S();
    s.operations.clear();
    s.pending = false;
    // Pointed into the operations just destroyed.
    s.pendingOperation = nullptr;
    s.active = -1;
}

} // namespace engine

namespace engine {

void SceneManager::ClearScenes()
{
    Reset();
    S().scenes.clear();
}

} // namespace engine
