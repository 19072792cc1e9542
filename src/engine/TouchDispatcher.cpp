#include "engine/TouchDispatcher.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TouchFlag.h"

#include <algorithm>

namespace engine {
namespace {

template <class Wants>
Component* FirstUp(GameObject* from, Wants wants)
{
    for (GameObject* o = from; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->enabled && wants(*c))
                return c.get();
    return nullptr;
}

bool Within(const GameObject* object, const GameObject* ancestor)
{
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}

bool Within(const Component* c, const GameObject& object)
{
    return c && Within(&c->gameObject(), &object);
}

} // namespace

TouchDispatcher::TouchDispatcher() { m_fingers.reserve(16); }

// Most of what is on screen lets touches through (labels, flying numbers, the
// squad's layers, controllers): the hit test passes such subtrees by.
inline bool TouchDispatcher::Quiet(const GameObject& object)
{
    return object.m_touchKnownAt == TouchShape::Changes() ? object.m_touchQuiet : LookAgain(object);
}

// Children are above their parent and later siblings above earlier ones, so
// search children last to first, then the object itself.
GameObject* TouchDispatcher::Hit(GameObject& object, Vector2 p, const RectTransform* parent)
{
    if (!object.ActiveSelf())
        return nullptr;
    bool blocks = false, clips = false;
    if (!object.m_touchesNothing) {
        bool nothing = true;
        for (const auto& component : object.Components()) {
            const Component& c = *component;
            if (c.enabled) {
                if (!blocks && !c.m_blocksNever)
                    blocks = c.BlocksTouches();
                if (!clips && !c.m_clipsNever)
                    clips = c.ClipsChildren();
            }
            nothing = nothing && c.m_blocksNever && c.m_clipsNever;
        }
        object.m_touchesNothing = nothing;
    }
    // Most objects only hold others: they need no test of their own rectangle.
    // Placed from the top down: the walk has just placed the parent, so nothing above
    // needs a look again.
    const RectTransform& rect = object.Rect();
    const auto& placed = rect.ResolvedBelowFresh(parent);
    bool inside = false;
    if (blocks || clips)
        inside = placed.determinant != 0 && placed.localRect.Contains(rect.WorldToLocalOf(placed).Apply(p));
    if (!clips || inside) {
        const auto& children = object.Children();
        // Most children are switched off (pooled copies, closed panels): no call for them.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->ActiveSelf() && !(*it)->IsDestroyQueued() && !Quiet(**it))
                if (GameObject* hit = Hit(**it, p, &rect))
                    return hit;
    }
    return blocks && inside ? &object : nullptr;
}

bool TouchDispatcher::LookAgain(const GameObject& object)
{
    // Switched off or not: turning an object on changes nothing here, so the
    // pooled copies that come and go with every tap keep their answer.
    bool quiet = true;
    for (const auto& component : object.Components()) {
        const Component& c = *component;
        if ((!c.m_blocksNever && c.BlocksTouches()) || (!c.m_clipsNever && c.ClipsChildren())) {
            quiet = false;
            break;
        }
    }
    if (quiet)
        for (const auto& child : object.Children())
            if (!Quiet(*child)) {
                quiet = false;
                break;
            }
    object.m_touchQuiet = quiet;
    object.m_touchKnownAt = TouchShape::Changes();
    return quiet;
}

GameObject* TouchDispatcher::HitTest(GameObject& sceneRoot, Vector2 canvasPoint)
{
    const auto& roots = sceneRoot.Children();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->IsDestroyQueued() && !Quiet(**it))
            if (GameObject* hit = Hit(**it, canvasPoint, nullptr))
                return hit;
    return nullptr;
}

TouchDispatcher::Finger* TouchDispatcher::Find(int id)
{
    for (auto& f : m_fingers)
        if (f.id == id)
            return &f;
    return nullptr;
}

bool TouchDispatcher::Handle(const InputEvent& event, GameObject& sceneRoot)
{
    Vector2 p = Input::ToCanvas(event.x, event.y);
    switch (event.type) {
    case InputEvent::Type::TouchBegan: {
        if (Find(event.fingerId))
            std::erase_if(m_fingers, [&](const Finger& f) { return f.id == event.fingerId; });
        GameObject* hit = HitTest(sceneRoot, p);
        Finger f;
        f.id = event.fingerId;
        f.start = f.last = p;
        f.press = FirstUp(hit, [](const Component& c) { return c.WantsPress(); });
        f.drag = FirstUp(hit, [](const Component& c) { return c.WantsDrag(); });
        if (!f.press && !f.drag)
            return false;
        m_fingers.push_back(f);
        if (Component* press = m_fingers.back().press) {
            press->OnPress(p);
            return true;
        }
        break;
    }
    case InputEvent::Type::TouchMoved: {
        Finger* f = Find(event.fingerId);
        if (!f)
            return false;
        if (!f->dragging && f->drag && Vector2::Distance(p, f->start) >= DragThreshold) {
            f->dragging = true;
            // The drag takes over: a button under a scrolling list does not click.
            if (f->press && f->press != f->drag) {
                Component* press = f->press;
                f->press = nullptr;
                press->OnRelease(p);
                f = Find(event.fingerId);
                if (!f)
                    return false;
            }
        }
        if (f->dragging && f->drag) {
            Vector2 delta = p - f->last;
            f->last = p;
            f->drag->OnDrag(p, delta);
        } else {
            f->last = p;
        }
        break;
    }
    case InputEvent::Type::TouchEnded: {
        Finger* f = Find(event.fingerId);
        if (!f)
            return false;
        Finger done = *f;
        std::erase_if(m_fingers, [&](const Finger& x) { return x.id == event.fingerId; });
        if (done.dragging && done.drag)
            done.drag->OnEndDrag(p);
        if (done.press) {
            // Released over the pressed object (or something inside it) clicks.
            bool over = Within(HitTest(sceneRoot, p), &done.press->gameObject());
            done.press->OnRelease(p);
            if (over && done.press->WantsPress())
                done.press->OnClick();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TouchDispatcher::Wheel(const InputEvent& event, GameObject& sceneRoot)
{
    Vector2 p = Input::ToCanvas(event.x, event.y);
    if (Component* drag = FirstUp(HitTest(sceneRoot, p), [](const Component& c) { return c.WantsDrag(); }))
        drag->OnWheel({ event.wheelX, event.wheelY });
}

void TouchDispatcher::Forget(const GameObject& object)
{
    for (auto& f : m_fingers) {
        if (Within(f.press, object))
            f.press = nullptr;
        if (Within(f.drag, object)) {
            f.drag = nullptr;
            f.dragging = false;
        }
    }
    std::erase_if(m_fingers, [](const Finger& f) { return !f.press && !f.drag; });
}

} // namespace engine
