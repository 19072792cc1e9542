#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Task;           // Sequence.h
class SequenceHandle; // Sequence.h

// A node of the scene tree: a name, an active flag, a rectangle, components and
// children. A parent owns its children; roots belong to the engine (see
// Engine::AddRoot), and their Parent() is null.
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool ActiveSelf() const { return m_active; }
    // Its own flag and every parent's; kept up to date as flags and parents change.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Deactivating stops the sequences of this object and of everything under it.
    void SetActive(bool active);
    // Counts every change of ActiveInHierarchy on the objects that asked for it, so that
    // a list of what is active among them can tell it is still right.
    static std::uint64_t ActivityChanges() { return m_activityChanges; }
    void CountActivityChanges() { m_activityCounted = true; }
    // The counted objects of the last SwitchLogSize changes, by the count before each
    // (null once destroyed): a list that fell behind by no more than that many can be
    // mended from the objects that changed instead of made again.
    static constexpr std::uint64_t SwitchLogSize = 16;
    static const GameObject* Switched(std::uint64_t change) { return m_switchLog[change % SwitchLogSize]; }
    // Counts the objects holding behaviours not started yet that became active: until
    // one does, a frame that started none has none to start (pooled copies that come
    // and go started theirs long ago).
    static std::uint64_t UnstartedWakeups() { return m_unstartedWakeups; }

    // Multiplied down the tree when drawing; the Animator fades through it.
    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }

    RectTransform& Rect() { return m_rect; }
    const RectTransform& Rect() const { return m_rect; }

    GameObject* Parent() const { return m_parent && !m_parent->m_isSceneRoot ? m_parent : nullptr; }
    GameObject& AddChild(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    GameObject& Child(int index) const { return *m_children[static_cast<std::size_t>(index)]; }
    // A path of child names below this object, "A/B/C"; inactive objects count too. Null when absent.
    GameObject* Find(std::string_view path) const;
    // Moves this object under another parent, keeping its layout values.
    void SetParent(GameObject& parent);

    // Under the running engine's scene, with nothing on the way up queued for destruction.
    bool InLiveScene() const;
    // Drawn after `other`, so on top of it: later in tree order (a child after its parent).
    // False for the same object, and for objects of different trees.
    bool DrawnAfter(const GameObject& other) const;

    int GetSiblingIndex() const;
    // Clamped to the siblings' range; the last sibling is drawn on top.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    template <class T, class... A>
    T& AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* found = dynamic_cast<T*>(c.get()))
                return found;
        return nullptr;
    }
    // This object first, then its subtree depth-first; only active objects.
    template <class T>
    T* GetComponentInChildren() const
    {
        if (!ActiveInHierarchy())
            return nullptr;
        return FindInSubtree<T>(*this);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Runs the task at once up to its first wait; it then belongs to this object
    // and stops when the object is destroyed or deactivated. An inactive object
    // starts nothing (a warning, and an empty handle).
    SequenceHandle StartSequence(Task task);
    void StopAllSequences();

    // Queued: the object and its subtree go at the end of the frame. Null is ignored.
    static void Destroy(GameObject* object);
    bool IsDestroyQueued() const { return m_destroyQueued; }
    // The root this object belongs to survives scene loads.
    void DontDestroyOnLoad();
    bool KeptOnLoad() const { return m_keepOnLoad; }

    // A deep copy of `templ` (name, flags, layout, alpha, components, children)
    // as the last child of `parent`. Its behaviours wake once it is all in place.
    static GameObject& Instantiate(const GameObject& templ, GameObject& parent);

private:
    friend class Engine;
    friend class TouchDispatcher;
    friend class RectTransform; // reads m_parent on every layout check
    friend class BehaviourRegistry;

    void Attach(std::unique_ptr<Component> component);
    // The component as a Behaviour, or null.
    static Behaviour* AsBehaviour(Component* component);
    void WakeSubtree();
    void StopSequencesInSubtree();
    static std::unique_ptr<GameObject> CopyTree(const GameObject& templ, GameObject& parent);
    void TearDown();
    // Works out m_activeInHierarchy again for this object and, where it changed, below.
    void RefreshActiveInHierarchy();
    // One of its behaviours has started: forgets that it holds unstarted ones once none is left.
    void NoteStarted();

    template <class T>
    static T* FindInSubtree(const GameObject& object)
    {
        if (auto* found = object.GetComponent<T>())
            return found;
        for (const auto& child : object.m_children)
            if (child->m_active)
                if (auto* found = FindInSubtree<T>(*child))
                    return found;
        return nullptr;
    }

    std::string m_name;
    GameObject* m_parent = nullptr;
    RectTransform m_rect { *this };
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
    float m_alpha = 1;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_isSceneRoot = false;
    bool m_destroyQueued = false;
    bool m_dying = false;
    bool m_copying = false; // wakes nothing while Instantiate fills it
    bool m_keepOnLoad = false;
    bool m_activityCounted = false;
    bool m_holdsUnstarted = false;
    static inline std::uint64_t m_activityChanges = 0;
    static inline const GameObject* m_switchLog[SwitchLogSize] {};
    static inline std::uint64_t m_unstartedWakeups = 0;
    // Every component has shown it never draws or clips (never blocks a touch or
    // clips): the walks skip its components. Forgotten when a component is added.
    mutable bool m_drawsNothing = false;
    mutable bool m_touchesNothing = false;
    // Nothing in the subtree, switched on or off, can block or clip a touch: the hit
    // test does not go in. Known while TouchShape::Changes() is still m_touchKnownAt.
    mutable bool m_touchQuiet = false;
    mutable std::uint64_t m_touchKnownAt = 0;
};

} // namespace engine
