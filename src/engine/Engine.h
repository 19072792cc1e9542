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
    void SetCalmWhen(std::function<bool()> calm) { m_calmWhen = std::move(calm); }
    // Frames the window's loop has shown.
    std::int64_t FramesDrawn() const { return m_pacer.FramesDrawn(); }
    // One frame for a page, whose frames the browser calls (requestAnimationFrame)
    // instead of a loop that blocks: events, `dt` seconds of frames in the window's
    // steps, and Present when the look changed or the backend lost its picture. The
    // browser paces the frames and stops them while the page is hidden.
    void RunFrame(Backend& backend, float dt);
    // `frames` frames of 1/60 s; the backend (if any) gives events and is shown each frame.
    void RunHeadless(Backend* backend, int frames);
    // Quit arrived (or Application::Quit was called); the loops stop.
    bool quitRequested() const { return m_quit; }

    // The engine's own parts.
    BehaviourRegistry& Behaviours() { return m_behaviours; }
    void QueueDestroy(GameObject& object);
    void FlushDestroyQueue();
    void ForgetTouches(const GameObject& object) { m_touches.Forget(object); }
    GameObject& SceneRoot() { return *m_sceneRoot; }
    // Every collider of a live component, in no particular order (Physics sorts out which is on top).
    const std::vector<BoxCollider*>& Colliders() const { return m_colliders; }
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

    std::unique_ptr<GameObject> m_sceneRoot;
    BehaviourRegistry m_behaviours;
    TouchDispatcher m_touches;
    engine::DrawList m_drawList;
    std::vector<InputEvent> m_events, m_handling, m_nextFrameEvents;
    std::vector<InputEvent> m_polled; // RunFrame's, kept for its capacity
    std::vector<GameObject*> m_destroyQueue, m_destroyBatch;
    std::vector<LateStep> m_lateSteps;
    std::vector<BoxCollider*> m_colliders;
    int m_nextLateStepId = 1;
    bool m_quit = false;
    FramePacer m_pacer;
    double m_pageSeconds = 0; // RunFrame's time so far
    std::function<bool()> m_calmWhen;
};

} // namespace engine
