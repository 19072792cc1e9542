#pragma once

#include "engine/Backend.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <memory>

namespace engine {

class DrawList;
class GameObject;
class RectTransform;

// Something attached to a GameObject; the object owns it.
//
// Drawing: while it builds the frame's draw list the engine calls
// AppendDrawCommands on every enabled component of every active object, in tree
// order (parents before children, siblings in order), with the object's
// rectangle in screen space (y down, scale applied) and the alpha the object
// inherits (its own times its parents'). Add commands through list.Add, which
// fills in the object's rotation, mirroring and clipping.
//
// Copying: GameObject::Instantiate copies components through Clone. A component
// that can be copied overrides it, usually as `return CloneOf(*this);`. Raw
// pointers that a copy holds still point where the original's did.
class Component {
public:
    Component() = default;
    Component(const Component& other)
        : enabled(other.enabled) { }
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *m_owner; }
    RectTransform& rectTransform() const;

    bool enabled = true;

    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // A component that draws nothing keeps this one (an override does not call it).
    virtual void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const { m_drawsNothing = true; }

    // Touches on the interface (buttons, toggles, scroll views). A touch goes to
    // the topmost object under it that blocks touches, then up its parents to
    // the first component that wants it. An answer that can turn from false to
    // true comes from a TouchFlag, or the hit test may go on passing its object by.
    virtual bool BlocksTouches() const
    {
        m_blocksNever = true;
        return false;
    }
    // True to take the press: it gets OnPress, OnRelease and maybe OnClick.
    virtual bool WantsPress() const { return false; }
    // True to take drags: once a touch moves far enough it becomes a drag here,
    // and the press (if another component had it) is cancelled.
    virtual bool WantsDrag() const { return false; }
    virtual void OnPress(Vector2 canvasPoint) { }
    virtual void OnRelease(Vector2 canvasPoint) { }
    virtual void OnClick() { }
    virtual void OnDrag(Vector2 canvasPoint, Vector2 delta) { }
    virtual void OnEndDrag(Vector2 canvasPoint) { }
    // The mouse wheel over a component that takes drags: notches up or to the right.
    virtual void OnWheel(Vector2 notches) { }
    // Children are cut to this object's rectangle (scroll views, masks).
    virtual bool ClipsChildren() const
    {
        m_clipsNever = true;
        return false;
    }

protected:
    // Once its object owns it (the owner is set).
    virtual void Attached() { }

    template <class T>
    static std::unique_ptr<Component> CloneOf(const T& self) { return std::make_unique<T>(self); }

private:
    friend class GameObject;
    friend class Engine;
    friend class TouchDispatcher;
    GameObject* m_owner = nullptr;
    // Learned the first time the engine asks: a type that keeps Component's own
    // answer gives it for good, so the tree walks stop asking (most components are
    // controllers that neither draw, block touches nor clip).
    mutable bool m_drawsNothing = false;
    mutable bool m_blocksNever = false;
    mutable bool m_clipsNever = false;
    // A Behaviour: objects waking, enabling and tearing down their components ask
    // without a dynamic_cast.
    bool m_isBehaviour = false;

    friend class Behaviour;
};

// A component with a life: the engine calls it when it wakes, before its first
// frame and every frame. Controllers of the game derive from it.
class Behaviour : public Component {
public:
    Behaviour() { m_isBehaviour = true; }
    Behaviour(const Behaviour& other)
        : Component(other)
        , m_updateOrder(other.m_updateOrder) { m_isBehaviour = true; }
    ~Behaviour() override;

    // As soon as it is added to an active object (or when its object first
    // becomes active); copies wake once the whole copied subtree is in place.
    virtual void Awake() { }
    // Each time its object becomes active (after Awake, the first time), and when it
    // is added to an active object.
    virtual void OnEnable() { }
    // Once, at the start of the first frame it is enabled and active.
    virtual void Start() { }
    // Every frame while enabled and active, in update order. One that keeps this
    // empty Update (an override does not call it) is not called again.
    virtual void Update() { m_updatesNothing = true; }
    // true when the application goes to the background or closes, false when it comes back.
    virtual void OnApplicationPause(bool paused) { }
    // When its object is destroyed (only if it was woken).
    virtual void OnDestroy() { }

    // Lower first; ties keep the order in which the behaviours were added.
    void SetUpdateOrder(int order);
    int updateOrder() const { return m_updateOrder; }

    bool awake() const { return m_awake; }
    bool started() const { return m_started; }

private:
    friend class GameObject;
    friend class BehaviourRegistry;
    int m_updateOrder = 0;
    std::uint64_t m_serial = 0;
    int m_slot = -1;
    // In the registry's short lists: the ones not started yet, and the ones it updates.
    int m_startSlot = -1, m_updateSlot = -1;
    bool m_awake = false;
    bool m_started = false;
    bool m_updatesNothing = false;
    bool m_destroyed = false;
};

} // namespace engine
