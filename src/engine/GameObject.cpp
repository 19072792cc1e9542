/*
 * Keeps a tree of objects, each owning its components and children, and tells behaviours and
 * sequences when their object wakes, goes quiet or dies. Each object caches whether it and its
 * ancestors are all switched on; SetActive and SetParent refresh that cache, then compare it with
 * the old value to wake the subtree or stop its sequences. Destroy only marks and queues an
 * object, while TearDown makes the farewell calls, at the latest from the destructor. Instantiate
 * builds a whole copy asleep, then wakes it.
 */
#include "engine/GameObject.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Sequence.h"
#include "engine/TouchFlag.h"

#include <algorithm>
#include <cassert>

namespace engine {

// A flag test takes the place of a dynamic_cast; the component must not be null.
Behaviour* GameObject::AsBehaviour(Component* component) { return component->isBehaviour_ ? static_cast<Behaviour*>(component) : nullptr; }

GameObject::GameObject(std::string name) : name_(std::move(name)) { }

GameObject::~GameObject()
{
    if (!dying_)
        TearDown();
    // Only counted objects get into the log, so the rest skip the scan. A slot left as it was
    // would hand a dangling pointer to a later caller of Switched.
    if (activityCounted_)
        for (auto& switched : switchLog_)
            if (switched == this)
                switched = nullptr;
}

void GameObject::RefreshActiveInHierarchy()
{
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // The children depend on this object through this value alone, so when it has not changed the
    // whole subtree is still right.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    // The slot is the count before this change, modulo 16: change 17 goes to slot 1, over change
    // 1.
    if (activityCounted_)
        switchLog_[activityChanges_++ % SwitchLogSize] = this;
    if (now && holdsUnstarted_)
        ++unstartedWakeups_;
    for (const auto& child : children_)
        child->RefreshActiveInHierarchy();
}

void GameObject::NoteStarted()
{
    for (const auto& component : components_)
        if (const Behaviour* behaviour = AsBehaviour(component.get()); behaviour && !behaviour->started_)
            return;
    holdsUnstarted_ = false;
}

void GameObject::SetActive(bool active)
{
    if (active == active_)
        return;
    bool wasActive = ActiveInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    if (wasActive && !active)
        StopSequencesInSubtree();
    else if (!wasActive && ActiveInHierarchy())
        WakeSubtree();
}

GameObject& GameObject::AddChild(std::string name)
{
    auto child = std::make_unique<GameObject>(std::move(name));
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return *children_.back();
}

GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* at = this;
    // Empty names are skipped, so "/A//B/" finds the same object as "A/B", and an empty path gives
    // this object itself.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
        if (name.empty())
            continue;
        const GameObject* next = nullptr;
        // The first match in sibling order wins. A child queued for destruction is passed over, so
        // a later sibling of the same name can already be found.
        for (const auto& child : at->children_)
            if (child->name_ == name && !child->destroyQueued_) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

void GameObject::SetParent(GameObject& parent)
{
    assert(parent_ && "the scene root cannot move");
    if (&parent == parent_)
        return;
    for (const GameObject* p = &parent; p; p = p->parent_)
        assert(p != this && "an object cannot go under its own subtree");
    bool wasActive = ActiveInHierarchy();
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the slot is erased; erasing a slot that still owned this
    // object would destroy it in the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = &parent;
    parent.children_.push_back(std::move(self));
    TouchShape::Changed();
    RefreshActiveInHierarchy();
    bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive)
        StopSequencesInSubtree();
    else if (!wasActive && isActive)
        WakeSubtree();
}

bool GameObject::InLiveScene() const
{
    const GameObject* o = this;
    for (; o->parent_; o = o->parent_)
        if (o->destroyQueued_)
            return false;
    return o->isSceneRoot_ && Engine::HasCurrent() && o == &Engine::Current().SceneRoot();
}

namespace {

int Depth(const GameObject* o)
{
    int depth = 0;
    for (; o->Parent(); o = o->Parent())
        ++depth;
    return depth;
}

} // namespace

bool GameObject::DrawnAfter(const GameObject& other) const
{
    // Climb both to the same depth; a descendant of the other is drawn after it.
    const GameObject* a = this;
    const GameObject* b = &other;
    int da = Depth(a), db = Depth(b);
    // The parent is compared before each step, so an ancestor is recognised. With this object at
    // Root/A/B (depth 2) and the other at Root (depth 0), the first step moves to A, and the
    // second finds Root as its parent and answers true.
    for (; da > db; --da)
        if (a->parent_ == b)
            return true;
        else
            a = a->parent_;
    for (; db > da; --db)
        if (b->parent_ == a)
            return false;
        else
            b = b->parent_;
    if (a == b)
        return false;
    // Then to the children of the common parent, whose sibling order decides.
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
        if (!a || !b)
            return false;
    }
    // Two separate objects without parents also arrive here; both have index 0, so the answer is
    // false.
    return a->GetSiblingIndex() > b->GetSiblingIndex();
}

int GameObject::GetSiblingIndex() const
{
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // Rotating shifts only the objects in between. In A B C D, moving A to index 2 gives B C A D;
    // moving D to index 1 gives A D B C.
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    else if (to < from)
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) - 1 : 0); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::Attach(std::unique_ptr<Component> component)
{
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    drawsNothing_ = touchesNothing_ = false;
    TouchShape::Changed();
    added.Attached();
    if (auto* behaviour = AsBehaviour(&added)) {
        activityCounted_ = true; // the frame's list of behaviours to update follows it
        holdsUnstarted_ = true;
        if (Engine::HasCurrent())
            Engine::Current().Behaviours().Add(*behaviour);
        if (!copying_ && ActiveInHierarchy()) {
            behaviour->awake_ = true;
            behaviour->Awake();
            // Awake may have disabled the behaviour or switched the object off, so both are looked
            // at again.
            if (behaviour->enabled && ActiveInHierarchy())
                behaviour->OnEnable();
        }
    }
}

void GameObject::WakeSubtree()
{
    // Its own flag is enough: callers start from an object active in the hierarchy, and a child
    // that is switched off keeps its subtree asleep.
    if (!active_ || dying_)
        return;
    // Indices: an Awake may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* behaviour = AsBehaviour(components_[i].get())) {
            if (!behaviour->awake_) {
                // Set before the call, so that an Awake leading back here does not run twice.
                // Awake comes once, OnEnable at each waking.
                behaviour->awake_ = true;
                behaviour->Awake();
            }
            if (behaviour->enabled && active_ && !dying_)
                behaviour->OnEnable();
        }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->WakeSubtree();
}

SequenceHandle GameObject::StartSequence(Task task)
{
    if (!ActiveInHierarchy() || dying_) {
        Debug::LogWarning("StartSequence: " + name_ + " is inactive, the sequence does not start");
        return {};
    }
    return Sequences::Start(std::move(task), this);
}

void GameObject::StopAllSequences() { Sequences::StopAll(this); }

void GameObject::StopSequencesInSubtree()
{
    Sequences::StopAll(this);
    for (const auto& child : children_)
        child->StopSequencesInSubtree();
}

void GameObject::Destroy(GameObject* object)
{
    if (!object || object->destroyQueued_ || object->dying_)
        return;
    assert(!object->isSceneRoot_);
    assert(Engine::HasCurrent() && "Destroy needs a running engine; a standalone object goes with its owner");
    // Marked at once, so a second Destroy is ignored and Find passes over the object while it
    // still sits in the tree.
    object->destroyQueued_ = true;
    Engine::Current().QueueDestroy(*object);
}

void GameObject::DontDestroyOnLoad()
{
    GameObject* root = this;
    while (root->parent_ && !root->parent_->isSceneRoot_)
        root = root->parent_;
    if (root != this)
        Debug::LogWarning("DontDestroyOnLoad: " + name_ + " is not a root object; its root " + root->name_ + " is kept");
    root->keepOnLoad_ = true;
}

void GameObject::TearDown()
{
    // Set first: from now on StartSequence and WakeSubtree refuse this object, whatever an
    // OnDestroy does, and the destructor will not tear it down again.
    dying_ = true;
    Sequences::StopAll(this);
    // OnDestroy goes only to behaviours that had their Awake, this object's before its children's,
    // while the subtree is still in memory.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* behaviour = AsBehaviour(components_[i].get()); behaviour && behaviour->awake_ && !behaviour->destroyed_) {
            behaviour->destroyed_ = true;
            behaviour->OnDestroy();
        }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->dying_)
            children_[i]->TearDown();
    if (Engine::HasCurrent())
        Engine::Current().ForgetTouches(*this);
}

std::unique_ptr<GameObject> GameObject::CopyTree(const GameObject& templ, GameObject& parent)
{
    auto copy = std::make_unique<GameObject>(templ.name_);
    copy->parent_ = &parent;
    copy->active_ = templ.active_;
    copy->activeInHierarchy_ = templ.active_ && parent.activeInHierarchy_;
    copy->alpha_ = templ.alpha_;
    copy->rect_.CopyLayoutFrom(templ.rect_);
    copy->rect_.animation = templ.rect_.animation;
    copy->copying_ = true;
    for (const auto& component : templ.components_) {
        if (auto clone = component->Clone())
            copy->Attach(std::move(clone));
        else
            Debug::LogWarning("Instantiate: a component of " + templ.name_ + " cannot be copied and is left out");
    }
    copy->copying_ = false;
    for (const auto& child : templ.children_)
        if (!child->destroyQueued_)
            copy->children_.push_back(CopyTree(*child, *copy));
    return copy;
}

GameObject& GameObject::Instantiate(const GameObject& templ, GameObject& parent)
{
    // The copy joins the parent only when complete, so a parent inside templ does not make the
    // copying run into its own result.
    parent.children_.push_back(CopyTree(templ, parent));
    GameObject& copy = *parent.children_.back();
    if (copy.ActiveInHierarchy())
        copy.WakeSubtree();
    return copy;
}

} // namespace engine
