#pragma once

#include "engine/Backend.h"
#include "engine/BehaviourRegistry.h"
#include "engine/DrawList.h"
#include "engine/FramePacer.h"
#include "engine/GameObject.h"
#include "engine/TouchDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BoxCollider;

// Owns the object tree and runs the frame. One engine lives at a time; the
// static parts of the engine (Input, Physics, SceneManager, behaviours) work on
// the current one.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // A root object, laid out on the whole canvas (its Parent() is null).
    GameObject& AddRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const;
    // "Root/Child/..." from the roots; null when absent.
    GameObject* Find(std::string_view path) const;

    // One frame of `dt` seconds.
    void Tick(float dt);
    // The active tree as draw commands, in drawing order (later on top).
    const std::vector<DrawCommand>& DrawList();

    // Handled at the start of the next Tick.
    void QueueEvent(const InputEvent& event);
    // A touch that begins at the next frame and ends at the one after.
    void Tap(Vector2 canvasPoint, int fingerId = 0);

    // Called every frame after animators and particles, in the order added.
    int AddLateStep(std::function<void()> step);
    void RemoveLateStep(int id);

    // The window's loop, until Quit: events, the time that passed played in short
    // steps, and Present when the look changed, paced by FramePacer.
    void RunWindow(Backend& backend);
    // Asked by the window's loop: true while the game holds still (a panel that
    // pauses it), so frames may come a few a second.
    void SetCalmWhen(std::function<bool()> calm) { calmWhen_ = std::move(calm); }
    // Frames the window's loop has shown.
    std::int64_t FramesDrawn() const { return pacer_.FramesDrawn(); }
    // One frame for a page, whose frames the browser calls (requestAnimationFrame)
    // instead of a loop that blocks: events, `dt` seconds of frames in the window's
    // steps, Present. The browser paces the frames and stops them while the page is hidden.
    void RunFrame(Backend& backend, float dt);
    // `frames` frames of 1/60 s; the backend (if any) gives events and is shown each frame.
    void RunHeadless(Backend* backend, int frames);
    // Quit arrived (or Application::Quit was called); the loops stop.
    bool quitRequested() const { return quit_; }

    // The engine's own parts.
    BehaviourRegistry& Behaviours() { return behaviours_; }
    void QueueDestroy(GameObject& object);
    void FlushDestroyQueue();
    void ForgetTouches(const GameObject& object) { touches_.Forget(object); }
    GameObject& SceneRoot() { return *sceneRoot_; }
    // Every collider of a live component, in no particular order (Physics sorts out which is on top).
    const std::vector<BoxCollider*>& Colliders() const { return colliders_; }
    void AddCollider(BoxCollider& collider);
    void RemoveCollider(BoxCollider& collider);
    // Destroys every root that is not kept on load, at once.
    void DestroySceneRoots();

private:
    void HandleEvent(const InputEvent& event);
    void DropDyingFromQueue();
    void DrawObject(const GameObject& object, const RectTransform* parent, float parentAlpha);
    bool DrawOwn(const GameObject& object, const RectTransform* parent, float parentAlpha, float& alpha, bool& clips);

    struct LateStep {
        int id;
        std::function<void()> step;
    };

    std::unique_ptr<GameObject> sceneRoot_;
    BehaviourRegistry behaviours_;
    TouchDispatcher touches_;
    engine::DrawList drawList_;
    std::vector<InputEvent> events_, handling_, nextFrameEvents_;
    std::vector<InputEvent> m_polled; // RunFrame's, kept for its capacity
    std::vector<GameObject*> destroyQueue_, destroyBatch_;
    std::vector<LateStep> lateSteps_;
    std::vector<BoxCollider*> colliders_;
    int nextLateStepId_ = 1;
    bool quit_ = false;
    FramePacer pacer_;
    std::function<bool()> calmWhen_;
};

} // namespace engine
