/*
 * Keeps the scene tree and carries changes of activity through it. SetActive and SetParent first
 * recompute the cached hierarchy flags, then stop sequences or wake behaviours, so that an Awake
 * or OnEnable which starts a sequence finds the flags right. Destroy only marks and queues;
 * TearDown tells the behaviours, and the destructor frees the memory. Instantiate has CopyTree
 * build a silent copy, then wakes it in place.
 */
#include "engine/GameObject.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Sequence.h"
#include "engine/TouchFlag.h"

#include <algorithm>
#include <cassert>

namespace engine {

Behaviour* GameObject::AsBehaviour(Component* component) { return component->m_isBehaviour ? static_cast<Behaviour*>(component) : nullptr; }

GameObject::GameObject(std::string name)
    : m_name(std::move(name)) { }

GameObject::~GameObject()
{
    if (!m_dying)
        TearDown();
    // Clears this object out of the log, so that Switched gives null and not a dangling pointer.
    if (m_activityCounted)
        for (auto& switched : m_switchLog)
            if (switched == this)
                switched = nullptr;
}

void GameObject::RefreshActiveInHierarchy()
{
    const bool now = m_active && (!m_parent || m_parent->m_activeInHierarchy);
    // The children's flags depend on this one and their own, so an unchanged flag ends the walk
    // here.
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    // The slot comes from the count before the increment: change 18 lands in slot 2, where
    // Switched(18) looks.
    if (m_activityCounted)
        m_switchLog[m_activityChanges++ % SwitchLogSize] = this;
    if (now && m_holdsUnstarted)
        ++m_unstartedWakeups;
    for (const auto& child : m_children)
        child->RefreshActiveInHierarchy();
}

void GameObject::NoteStarted()
{
    for (const auto& component : m_components)
        if (const Behaviour* behaviour = AsBehaviour(component.get()); behaviour && !behaviour->m_started)
            return;
    m_holdsUnstarted = false;
}

void GameObject::SetActive(bool active)
{
    if (active == m_active)
        return;
    // Read before the flag changes: under an inactive parent the object was not active, so
    // switching it either way stops and wakes nothing.
    bool wasActive = ActiveInHierarchy();
    m_active = active;
    RefreshActiveInHierarchy();
    if (wasActive && !active)
        StopSequencesInSubtree();
    else if (!wasActive && ActiveInHierarchy())
        WakeSubtree();
}

GameObject& GameObject::AddChild(std::string name)
{
    auto child = std::make_unique<GameObject>(std::move(name));
    child->m_parent = this;
    child->m_activeInHierarchy = m_activeInHierarchy;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

// Empty steps are skipped, so "A//B/" finds the same as "A/B", and an empty path gives this
// object. Among children of the same name the first one counts, and the search does not come back
// to try the next.
GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
        if (name.empty())
            continue;
        const GameObject* next = nullptr;
        for (const auto& child : at->m_children)
            if (child->m_name == name && !child->m_destroyQueued) {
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
    assert(m_parent && "the scene root cannot move");
    if (&parent == m_parent)
        return;
    for (const GameObject* p = &parent; p; p = p->m_parent)
        assert(p != this && "an object cannot go under its own subtree");
    bool wasActive = ActiveInHierarchy();
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; erasing a slot that still held the object would
    // delete it.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    m_parent = &parent;
    parent.m_children.push_back(std::move(self));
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
    for (; o->m_parent; o = o->m_parent)
        if (o->m_destroyQueued)
            return false;
    return o->m_isSceneRoot && Engine::HasCurrent() && o == &Engine::Current().SceneRoot();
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
    // With X/Y/Z against X, the climb from Z stops at Y, whose parent is X, so Z is drawn after
    // it.
    for (; da > db; --da)
        if (a->m_parent == b)
            return true;
        else
            a = a->m_parent;
    for (; db > da; --db)
        if (b->m_parent == a)
            return false;
        else
            b = b->m_parent;
    if (a == b)
        return false;
    // Then to the children of the common parent, whose sibling order decides.
    while (a->m_parent != b->m_parent) {
        a = a->m_parent;
        b = b->m_parent;
        if (!a || !b)
            return false;
    }
    // Objects of two trees that have no scene root end here too, both with a null parent and index
    // 0, which gives false.
    return a->GetSiblingIndex() > b->GetSiblingIndex();
}

int GameObject::GetSiblingIndex() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // Rotating keeps the order of the others: moving A from 0 to 2 in A B C D gives B C A D.
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    else if (to < from)
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(m_parent ? static_cast<int>(m_parent->m_children.size()) - 1 : 0); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::Attach(std::unique_ptr<Component> component)
{
    component->m_owner = this;
    Component& added = *component;
    m_components.push_back(std::move(component));
    // The new component may draw or block touches, so what the walks learned about the old ones no
    // longer holds.
    m_drawsNothing = m_touchesNothing = false;
    TouchShape::Changed();
    added.Attached();
    if (auto* behaviour = AsBehaviour(&added)) {
        m_activityCounted = true; // the frame's list of behaviours to update follows it
        m_holdsUnstarted = true;
        if (Engine::HasCurrent())
            Engine::Current().Behaviours().Add(*behaviour);
        // A copy being filled stays asleep, since its later components and children are still to
        // come; Instantiate wakes it.
        if (!m_copying && ActiveInHierarchy()) {
            behaviour->m_awake = true;
            behaviour->Awake();
            // Checked again because Awake may have disabled the behaviour or switched the object
            // off.
            if (behaviour->enabled && ActiveInHierarchy())
                behaviour->OnEnable();
        }
    }
}

// Awake runs once in a behaviour's life, OnEnable on each wake. A child whose own flag is off ends
// the walk for its subtree and is woken by its own SetActive later.
void GameObject::WakeSubtree()
{
    if (!m_active || m_dying)
        return;
    // Indices: an Awake may add components or children.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (auto* behaviour = AsBehaviour(m_components[i].get())) {
            if (!behaviour->m_awake) {
                behaviour->m_awake = true;
                behaviour->Awake();
            }
            if (behaviour->enabled && m_active && !m_dying)
                behaviour->OnEnable();
        }
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->WakeSubtree();
}

SequenceHandle GameObject::StartSequence(Task task)
{
    if (!ActiveInHierarchy() || m_dying) {
        Debug::LogWarning("StartSequence: " + m_name + " is inactive, the sequence does not start");
        return {};
    }
    return Sequences::Start(std::move(task), this);
}

void GameObject::StopAllSequences() { Sequences::StopAll(this); }

void GameObject::StopSequencesInSubtree()
{
    Sequences::StopAll(this);
    for (const auto& child : m_children)
        child->StopSequencesInSubtree();
}

// Marked at once, so a second call queues nothing and Find, InLiveScene and CopyTree already pass
// the object over, though it exists until the queue is worked off.
void GameObject::Destroy(GameObject* object)
{
    if (!object || object->m_destroyQueued || object->m_dying)
        return;
    assert(!object->m_isSceneRoot);
    assert(Engine::HasCurrent() && "Destroy needs a running engine; a standalone object goes with its owner");
    object->m_destroyQueued = true;
    Engine::Current().QueueDestroy(*object);
}

void GameObject::DontDestroyOnLoad()
{
    GameObject* root = this;
    // Stops one below the scene root, or at the top of a tree that has none.
    while (root->m_parent && !root->m_parent->m_isSceneRoot)
        root = root->m_parent;
    if (root != this)
        Debug::LogWarning("DontDestroyOnLoad: " + m_name + " is not a root object; its root " + root->m_name + " is kept");
    root->m_keepOnLoad = true;
}

void GameObject::TearDown()
{
    // Set first, so that an OnDestroy can neither start a sequence on this object nor queue it
    // again.
    m_dying = true;
    Sequences::StopAll(this);
    // Behaviours that never woke get no OnDestroy. Parents are told before their children, while
    // the whole subtree still exists.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (auto* behaviour = AsBehaviour(m_components[i].get()); behaviour && behaviour->m_awake && !behaviour->m_destroyed) {
            behaviour->m_destroyed = true;
            behaviour->OnDestroy();
        }
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->m_dying)
            m_children[i]->TearDown();
    if (Engine::HasCurrent())
        Engine::Current().ForgetTouches(*this);
}

std::unique_ptr<GameObject> GameObject::CopyTree(const GameObject& templ, GameObject& parent)
{
    auto copy = std::make_unique<GameObject>(templ.m_name);
    copy->m_parent = &parent;
    copy->m_active = templ.m_active;
    // Worked out directly, without RefreshActiveInHierarchy, so building a copy adds nothing to
    // the activity log.
    copy->m_activeInHierarchy = templ.m_active && parent.m_activeInHierarchy;
    copy->m_alpha = templ.m_alpha;
    copy->m_rect.CopyLayoutFrom(templ.m_rect);
    copy->m_rect.animation = templ.m_rect.animation;
    copy->m_copying = true;
    for (const auto& component : templ.m_components) {
        if (auto clone = component->Clone())
            copy->Attach(std::move(clone));
        else
            Debug::LogWarning("Instantiate: a component of " + templ.m_name + " cannot be copied and is left out");
    }
    copy->m_copying = false;
    for (const auto& child : templ.m_children)
        if (!child->m_destroyQueued)
            copy->m_children.push_back(CopyTree(*child, *copy));
    return copy;
}

GameObject& GameObject::Instantiate(const GameObject& templ, GameObject& parent)
{
    // The copy joins the parent only when complete, so a template copied under itself does not
    // meet its own copy while its children are walked.
    parent.m_children.push_back(CopyTree(templ, parent));
    GameObject& copy = *parent.m_children.back();
    // Woken only once it is in the tree, so an Awake can reach its parent and its whole subtree.
    // An inactive copy sleeps until it is switched on.
    if (copy.ActiveInHierarchy())
        copy.WakeSubtree();
    return copy;
}

} // namespace engine
