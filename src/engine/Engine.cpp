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
    sceneRoot_ = std::make_unique<GameObject>("(scene)");
    sceneRoot_->isSceneRoot_ = true;
    // The scene root's own space is the canvas: origin bottom-left, canvas-sized.
    RectTransform& canvas = sceneRoot_->Rect();
    canvas.anchorMin = { 0, 0 };
    canvas.anchorMax = { 1, 1 };
    canvas.sizeDelta = { 0, 0 };
    canvas.pivot = { 0, 0 };
    events_.reserve(64);
    handling_.reserve(64);
    nextFrameEvents_.reserve(16);
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    Application::Reset();
}

Engine::~Engine()
{
    // Behaviours leave the registry as they go, so the tree goes first.
    sceneRoot_->TearDown();
    sceneRoot_.reset();
    // Colliders of objects outside the tree outlive the engine: they leave a list that is gone.
    for (BoxCollider* collider : colliders_)
        collider->slot_ = -1;
    colliders_.clear();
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

GameObject& Engine::AddRoot(std::string name) { return sceneRoot_->AddChild(std::move(name)); }

const std::vector<std::unique_ptr<GameObject>>& Engine::Roots() const { return sceneRoot_->Children(); }

GameObject* Engine::Find(std::string_view path) const { return sceneRoot_->Find(path); }

void Engine::QueueEvent(const InputEvent& event) { events_.push_back(event); }

void Engine::Tap(Vector2 canvasPoint, int fingerId)
{
    Vector2 screen = Input::ToScreen(canvasPoint);
    events_.push_back({ InputEvent::Type::TouchBegan, fingerId, screen.x, screen.y });
    nextFrameEvents_.push_back({ InputEvent::Type::TouchEnded, fingerId, screen.x, screen.y });
}

int Engine::AddLateStep(std::function<void()> step)
{
    int id = nextLateStepId_++;
    lateSteps_.push_back({ id, std::move(step) });
    return id;
}

void Engine::RemoveLateStep(int id)
{
    // Blank, not erase: this may run from inside a late step.
    for (auto& late : lateSteps_)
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
        if (touches_.Handle(event, *sceneRoot_) && event.type == InputEvent::Type::TouchBegan)
            Input::MarkPressedControl(event.fingerId);
        break;
    case InputEvent::Type::KeyDown:
        Input::Apply(event);
        break;
    case InputEvent::Type::Wheel:
        touches_.Wheel(event, *sceneRoot_);
        break;
    case InputEvent::Type::Pause:
    case InputEvent::Type::Resume: {
        bool paused = event.type == InputEvent::Type::Pause;
        if (paused == Application::isPaused())
            break;
        Application::SetPaused(paused);
        behaviours_.BroadcastPause(paused);
        break;
    }
    case InputEvent::Type::Quit:
        // Closing saves like going to the background does.
        if (!Application::isPaused()) {
            Application::SetPaused(true);
            behaviours_.BroadcastPause(true);
        }
        quit_ = true;
        break;
    }
}

// One frame. The order is fixed and lives here only.
void Engine::Tick(float dt)
{
    Time::Advance(dt);

    // 1. Input: this frame's events in arrival order; a test tap's end waits for the next frame.
    handling_.swap(events_);
    events_.clear();
    events_.insert(events_.end(), nextFrameEvents_.begin(), nextFrameEvents_.end());
    nextFrameEvents_.clear();
    Input::BeginFrame();
    for (const InputEvent& event : handling_)
        HandleEvent(event);
    handling_.clear();

    // 2. Controllers: Start for the new ones, then Update in update order.
    behaviours_.StartAndUpdate();

    // 3. Sequences.
    Sequences::RunFrame();

    // 4. Animators and particles.
    Animator::UpdateAll();
    ParticleSystem::UpdateAll();

    // 5. Late steps (flying rewards and the like); ones added now run from the next frame.
    std::size_t lateCount = lateSteps_.size();
    for (std::size_t i = 0; i < lateCount; ++i)
        if (lateSteps_[i].step)
            lateSteps_[i].step();
    std::erase_if(lateSteps_, [](const LateStep& late) { return !late.step; });

    // 6. The destroy queue.
    FlushDestroyQueue();

    // 7. A scene load asked for during the frame.
    SceneManager::RunPendingLoad();

    if (Application::quitRequested())
        quit_ = true;
}

void Engine::AddCollider(BoxCollider& collider)
{
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
}

void Engine::RemoveCollider(BoxCollider& collider)
{
    const auto slot = static_cast<std::size_t>(collider.slot_);
    assert(slot < colliders_.size() && colliders_[slot] == &collider);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    collider.slot_ = -1;
}

void Engine::QueueDestroy(GameObject& object) { destroyQueue_.push_back(&object); }

void Engine::FlushDestroyQueue()
{
    // OnDestroy may queue more; go round until nothing is left.
    while (!destroyQueue_.empty()) {
        destroyBatch_.swap(destroyQueue_);
        destroyQueue_.clear();
        // An object whose ancestor is also queued goes with the ancestor.
        std::erase_if(destroyBatch_, [](const GameObject* object) {
            for (const GameObject* p = object->parent_; p; p = p->parent_)
                if (p->destroyQueued_)
                    return true;
            return false;
        });
        for (GameObject* object : destroyBatch_)
            object->TearDown();
        DropDyingFromQueue();
        for (GameObject* object : destroyBatch_) {
            auto& siblings = object->parent_->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [object](const auto& c) { return c.get() == object; });
            assert(it != siblings.end());
            siblings.erase(it);
        }
        destroyBatch_.clear();
    }
}

// An OnDestroy may queue an object that is going anyway, under one being torn down.
void Engine::DropDyingFromQueue()
{
    std::erase_if(destroyQueue_, [](const GameObject* object) { return object->dying_; });
}

void Engine::DestroySceneRoots()
{
    auto& roots = sceneRoot_->children_;
    for (auto& root : roots)
        if (!root->keepOnLoad_ && !root->dying_)
            root->TearDown();
    DropDyingFromQueue();
    std::erase_if(roots, [](const auto& root) { return root->dying_; });
}

// An active object's own commands, without its children's. False when nothing under it
// is drawn either; otherwise `alpha` is what its children inherit and `clips` whether it cuts them.
[[gnu::always_inline]] inline bool Engine::DrawOwn(const GameObject& object, const RectTransform* parent, float parentAlpha, float& alpha, bool& clips)
{
    alpha = parentAlpha * object.alpha_;
    if (alpha <= 0)
        return false;
    // Parents are drawn first, so the parent's rectangle is already worked out.
    const auto& placed = object.rect_.ResolvedBelowFresh(parent);
    if (placed.determinant == 0)
        return false; // scaled to nothing, with everything under it

    object.rect_.PlaceOnScreen(placed);
    clips = false;
    if (!object.drawsNothing_) {
        drawList_.SetObject(placed.clockwise, placed.mirrored, false);
        bool nothing = true;
        for (const auto& component : object.components_) {
            const Component& c = *component;
            if (c.enabled) {
                if (!c.drawsNothing_)
                    c.AppendDrawCommands(drawList_, placed.screen, alpha);
                if (!c.clipsNever_ && !clips)
                    clips = c.ClipsChildren();
            }
            nothing &= c.drawsNothing_ & c.clipsNever_; // no branches: both flags are plain bytes
        }
        object.drawsNothing_ = nothing;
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
        drawList_.PushClip(object.rect_.derived_.screen);
    for (const auto& child : object.children_) {
        const GameObject& c = *child;
        if (!c.active_)
            continue;
        // Most objects are leaves: drawn here, without a call of their own. A leaf's
        // clip would cut nothing.
        if (c.children_.empty()) {
            float leafAlpha;
            bool leafClips;
            DrawOwn(c, &object.rect_, alpha, leafAlpha, leafClips);
        } else {
            DrawObject(c, &object.rect_, alpha);
        }
    }
    if (clips)
        drawList_.PopClip();
}

const std::vector<DrawCommand>& Engine::DrawList()
{
    drawList_.Clear();
    for (const auto& root : sceneRoot_->children_)
        if (root->active_)
            DrawObject(*root, nullptr, 1.0f);
    return drawList_.Commands();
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
    while (!quit_) {
        polled.clear();
        backend.PollEvents(polled);
        const double now = seconds();
        if (!polled.empty())
            pacer_.Input(now);
        for (const auto& event : polled)
            QueueEvent(event);
        // All the time that passed, also after a calm wait, so game time keeps to real time.
        const auto steps = FramePacer::StepsFor(now - last);
        last = now;
        for (int i = 0; i < steps.count && !quit_; ++i)
            Tick(steps.step);
        const bool visible = backend.Visible();
        if (visible && !quit_) {
            const auto& commands = DrawList();
            if (pacer_.ShouldDraw(FramePacer::LookOf(commands), backend.TakeRedraw(), now))
                backend.Present(commands);
        }
        const double wait = pacer_.WaitSeconds(backend.RefreshSeconds(), seconds() - now, visible, calmWhen_ && calmWhen_(), now);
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
    for (int i = 0; i < steps.count && !quit_; ++i)
        Tick(steps.step);
    backend.Present(DrawList());
}

void Engine::RunHeadless(Backend* backend, int frames)
{
    std::vector<InputEvent> polled;
    polled.reserve(64);
    for (int i = 0; i < frames && !quit_; ++i) {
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
