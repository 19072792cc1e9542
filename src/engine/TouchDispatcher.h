#pragma once

#include "engine/Backend.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

class Component;
class GameObject;
class RectTransform;

// Sends touches to the interface: presses and clicks to buttons and toggles,
// drags to scroll views. It reads the raw events, in order, so a tap that
// begins and ends within one frame still clicks.
class TouchDispatcher {
public:
    TouchDispatcher();

    // Canvas units a touch must travel before it counts as a drag.
    static constexpr float DragThreshold = 20;

    // True when a touch that begins lands on a control that takes presses.
    bool Handle(const InputEvent& event, GameObject& sceneRoot);
    // The wheel goes to what a drag at its point would move (scroll views).
    void Wheel(const InputEvent& event, GameObject& sceneRoot);
    // Forgets the touches held by components of `object` (it is being destroyed).
    void Forget(const GameObject& object);
    void Clear() { m_fingers.clear(); }

    // The topmost object that blocks touches at `canvasPoint`, or null.
    static GameObject* HitTest(GameObject& sceneRoot, Vector2 canvasPoint);

private:
    struct Finger {
        int id = 0;
        Component* press = nullptr;
        Component* drag = nullptr;
        Vector2 start, last;
        bool dragging = false;
    };
    Finger* Find(int id);
    // `parent`: the parent's transform, placed in this walk (null for a root).
    static GameObject* Hit(GameObject& object, Vector2 canvasPoint, const RectTransform* parent);
    // Whether the hit test can pass `object` by: nothing under it can block or clip.
    static bool Quiet(const GameObject& object);
    static bool LookAgain(const GameObject& object);

    std::vector<Finger> m_fingers;
};

} // namespace engine
