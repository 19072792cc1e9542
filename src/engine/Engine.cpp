#include "engine/Engine.h"

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/BoxCollider.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {
namespace {

Engine* g_current = nullptr;

constexpr float HeadlessFrameSeconds = 1.0f / 60;

} // namespace

Engine::Engine()
{
    assert(!g_current && "one engine at a time");
    g_current = this;
    m_sceneRoot = std::make_unique<GameObject>("(scene)");
    m_sceneRoot->m_isSceneRoot = true;
    // The scene root's own space is the canvas: origin bottom-left, canvas-sized.
    RectTransform& canvas = m_sceneRoot->Rect();
    canvas.anchorMin = { 0, 0 };
    canvas.anchorMax = { 1, 1 };
    canvas.sizeDelta = { 0, 0 };
    canvas.pivot = { 0, 0 };
    m_events.reserve(64);
    m_handling.reserve(64);
    m_nextFrameEvents.reserve(16);
    m_destroyQueue.reserve(64);
    m_destroyBatch.reserve(64);
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    Application::Reset();
}

Engine::~Engine()
{
    // Behaviours leave the registry as they go, so the tree goes first.
    m_sceneRoot->TearDown();
    m_sceneRoot.reset();
    // Colliders of objects outside the tree outlive the engine: they leave a list that is gone.
    for (BoxCollider* collider : m_colliders)
        collider->m_slot = -1;
    m_colliders.clear();
    Sequences::StopEverything();
    SceneManager::Reset();
    Input::Reset();
    g_current = nullptr;
}

Engine& Engine::Current()
{
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

GameObject& Engine::AddRoot(std::string name) { return m_sceneRoot->AddChild(std::move(name)); }

const std::vector<std::unique_ptr<GameObject>>& Engine::Roots() const { return m_sceneRoot->Children(); }

GameObject* Engine::Find(std::string_view path) const { return m_sceneRoot->Find(path); }

void Engine::QueueEvent(const InputEvent& event) { m_events.push_back(event); }

void Engine::Tap(Vector2 canvasPoint, int fingerId)
{
    Vector2 screen = Input::ToScreen(canvasPoint);
    m_events.push_back({ InputEvent::Type::TouchBegan, fingerId, screen.x, screen.y });
    m_nextFrameEvents.push_back({ InputEvent::Type::TouchEnded, fingerId, screen.x, screen.y });
}

int Engine::AddLateStep(std::function<void()> step)
{
    int id = m_nextLateStepId++;
    m_lateSteps.push_back({ id, std::move(step) });
    return id;
}

void Engine::RemoveLateStep(int id)
{
    // Blank, not erase: this may run from inside a late step.
    for (auto& late : m_lateSteps)
        if (late.id == id)
            late.step = nullptr;
}

void Engine::HandleEvent(const InputEvent& event)
{
    switch (event.type) {
    case InputEvent::Type::TouchBegan:
    case InputEvent::Type::TouchMoved:
    case InputEvent::Type::TouchEnded:
        Input::Apply(event);
        if (m_touches.Handle(event, *m_sceneRoot) && event.type == InputEvent::Type::TouchBegan)
            Input::MarkPressedControl(event.fingerId);
        break;
    case InputEvent::Type::KeyDown:
        Input::Apply(event);
        break;
    case InputEvent::Type::Wheel:
        m_touches.Wheel(event, *m_sceneRoot);
        break;
    case InputEvent::Type::Pause:
    case InputEvent::Type::Resume: {
        bool paused = event.type == InputEvent::Type::Pause;
        if (paused == Application::isPaused())
            break;
        Application::SetPaused(paused);
        m_behaviours.BroadcastPause(paused);
        break;
    }
    case InputEvent::Type::Quit:
        // Closing saves like going to the background does.
        if (!Application::isPaused()) {
            Application::SetPaused(true);
            m_behaviours.BroadcastPause(true);
        }
        m_quit = true;
        break;
    }
}

// One frame. The order is fixed and lives here only.
void Engine::Tick(float dt)
{
    Time::Advance(dt);

    // 1. Input: this frame's events in arrival order; a test tap's end waits for the next frame.
    m_handling.swap(m_events);
    m_events.clear();
    m_events.insert(m_events.end(), m_nextFrameEvents.begin(), m_nextFrameEvents.end());
    m_nextFrameEvents.clear();
    Input::BeginFrame();
    for (const InputEvent& event : m_handling)
        HandleEvent(event);
    m_handling.clear();

    // 2. Controllers: Start for the new ones, then Update in update order.
    m_behaviours.StartAndUpdate();

    // 3. Sequences.
    Sequences::RunFrame();

    // 4. Animators and particles.
    Animator::UpdateAll();
    ParticleSystem::UpdateAll();

    // 5. Late steps (flying rewards and the like); ones added now run from the next frame.
    std::size_t lateCount = m_lateSteps.size();
    for (std::size_t i = 0; i < lateCount; ++i)
        if (m_lateSteps[i].step)
            m_lateSteps[i].step();
    std::erase_if(m_lateSteps, [](const LateStep& late) { return !late.step; });

    // 6. The destroy queue.
    FlushDestroyQueue();

    // 7. A scene load asked for during the frame.
    SceneManager::RunPendingLoad();

    if (Application::quitRequested())
        m_quit = true;
}

void Engine::AddCollider(BoxCollider& collider)
{
    collider.m_slot = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&collider);
}

void Engine::RemoveCollider(BoxCollider& collider)
{
    const auto slot = static_cast<std::size_t>(collider.m_slot);
    assert(slot < m_colliders.size() && m_colliders[slot] == &collider);
    m_colliders[slot] = m_colliders.back();
    m_colliders[slot]->m_slot = static_cast<int>(slot);
    m_colliders.pop_back();
    collider.m_slot = -1;
}

void Engine::QueueDestroy(GameObject& object) { m_destroyQueue.push_back(&object); }

void Engine::FlushDestroyQueue()
{
    // OnDestroy may queue more; go round until nothing is left.
    while (!m_destroyQueue.empty()) {
        m_destroyBatch.swap(m_destroyQueue);
        m_destroyQueue.clear();
        // An object whose ancestor is also queued goes with the ancestor.
        std::erase_if(m_destroyBatch, [](const GameObject* object) {
            for (const GameObject* p = object->m_parent; p; p = p->m_parent)
                if (p->m_destroyQueued)
                    return true;
            return false;
        });
        for (GameObject* object : m_destroyBatch)
            object->TearDown();
        DropDyingFromQueue();
        for (GameObject* object : m_destroyBatch) {
            auto& siblings = object->m_parent->m_children;
            auto it = std::find_if(siblings.begin(), siblings.end(), [object](const auto& c) { return c.get() == object; });
            assert(it != siblings.end());
            siblings.erase(it);
        }
        m_destroyBatch.clear();
    }
}

// An OnDestroy may queue an object that is going anyway, under one being torn down.
void Engine::DropDyingFromQueue()
{
    std::erase_if(m_destroyQueue, [](const GameObject* object) { return object->m_dying; });
}

void Engine::DestroySceneRoots()
{
    auto& roots = m_sceneRoot->m_children;
    for (auto& root : roots)
        if (!root->m_keepOnLoad && !root->m_dying)
            root->TearDown();
    DropDyingFromQueue();
    std::erase_if(roots, [](const auto& root) { return root->m_dying; });
}

// An active object's own commands, without its children's. False when nothing under it
// is drawn either; otherwise `alpha` is what its children inherit and `clips` whether it cuts them.
[[gnu::always_inline]] inline bool Engine::DrawOwn(const GameObject& object, const RectTransform* parent, float parentAlpha, float& alpha, bool& clips)
{
    alpha = parentAlpha * object.m_alpha;
    if (alpha <= 0)
        return false;
    // Parents are drawn first, so the parent's rectangle is already worked out.
    const auto& placed = object.m_rect.ResolvedBelowFresh(parent);
    if (placed.determinant == 0)
        return false; // scaled to nothing, with everything under it

    object.m_rect.PlaceOnScreen(placed);
    clips = false;
    if (!object.m_drawsNothing) {
        m_drawList.SetObject(placed.clockwise, placed.mirrored, false);
        bool nothing = true;
        for (const auto& component : object.m_components) {
            const Component& c = *component;
            if (c.enabled) {
                if (!c.m_drawsNothing)
                    c.AppendDrawCommands(m_drawList, placed.screen, alpha);
                if (!c.m_clipsNever && !clips)
                    clips = c.ClipsChildren();
            }
            nothing &= c.m_drawsNothing & c.m_clipsNever; // no branches: both flags are plain bytes
        }
        object.m_drawsNothing = nothing;
    }
    return true;
}

void Engine::DrawObject(const GameObject& object, const RectTransform* parent, float parentAlpha)
{
    float alpha;
    bool clips;
    if (!DrawOwn(object, parent, parentAlpha, alpha, clips))
        return;
    if (clips)
        m_drawList.PushClip(object.m_rect.m_derived.screen);
    for (const auto& child : object.m_children) {
        const GameObject& c = *child;
        if (!c.m_active)
            continue;
        // Most objects are leaves: drawn here, without a call of their own. A leaf's
        // clip would cut nothing.
        if (c.m_children.empty()) {
            float leafAlpha;
            bool leafClips;
            DrawOwn(c, &object.m_rect, alpha, leafAlpha, leafClips);
        } else {
            DrawObject(c, &object.m_rect, alpha);
        }
    }
    if (clips)
        m_drawList.PopClip();
}

const std::vector<DrawCommand>& Engine::DrawList()
{
    m_drawList.Clear();
    for (const auto& root : m_sceneRoot->m_children)
        if (root->m_active)
            DrawObject(*root, nullptr, 1.0f);
    return m_drawList.Commands();
}

void Backend::WaitForEvents(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void Engine::RunWindow(Backend& backend)
{
    using Clock = std::chrono::steady_clock;
    std::vector<InputEvent> polled;
    polled.reserve(64);
    const auto start = Clock::now();
    auto seconds = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    double last = seconds();
    while (!m_quit) {
        polled.clear();
        backend.PollEvents(polled);
        const double now = seconds();
        if (!polled.empty())
            m_pacer.Input(now);
        for (const auto& event : polled)
            QueueEvent(event);
        // All the time that passed, also after a calm wait, so game time keeps to real time.
        const auto steps = FramePacer::StepsFor(now - last);
        last = now;
        for (int i = 0; i < steps.count && !m_quit; ++i)
            Tick(steps.step);
        const bool visible = backend.Visible();
        if (visible && !m_quit) {
            const auto& commands = DrawList();
            if (m_pacer.ShouldDraw(FramePacer::LookOf(commands), backend.TakeRedraw(), now))
                backend.Present(commands);
        }
        const double wait = m_pacer.WaitSeconds(backend.RefreshSeconds(), seconds() - now, visible, m_calmWhen && m_calmWhen(), now);
        // A calm wait ends at the first event; a frame's wait keeps to the display's pace.
        if (wait >= FramePacer::CalmSeconds / 2)
            backend.WaitForEvents(wait);
        else if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

void Engine::RunFrame(Backend& backend, float dt)
{
    m_polled.clear();
    backend.PollEvents(m_polled);
    for (const auto& event : m_polled)
        QueueEvent(event);
    // All the time that passed, in the window's steps, so game time keeps to real time.
    const auto steps = FramePacer::StepsFor(dt);
    for (int i = 0; i < steps.count && !m_quit; ++i)
        Tick(steps.step);
    // The page's canvas keeps its picture: a frame that looks as the one before is
    // not drawn again (a canvas that changed size was cleared, and is).
    m_pageSeconds += dt;
    const auto& commands = DrawList();
    if (m_pacer.ShouldDraw(FramePacer::LookOf(commands), backend.TakeRedraw(), m_pageSeconds))
        backend.Present(commands);
}

void Engine::RunHeadless(Backend* backend, int frames)
{
    std::vector<InputEvent> polled;
    polled.reserve(64);
    for (int i = 0; i < frames && !m_quit; ++i) {
        if (backend) {
            polled.clear();
            backend->PollEvents(polled);
            for (const auto& event : polled)
                QueueEvent(event);
        }
        Tick(HeadlessFrameSeconds);
        if (backend)
            backend->Present(DrawList());
    }
}

} // namespace engine
