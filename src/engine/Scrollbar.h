#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;
class ScrollRect;

// A bar along a sideways scroll view that shows how much of its content is in view
// and where: the handle is as long, against the whole track, as the view against
// the content, and lies where the view lies. Dragging along it scrolls the view.
// Track and handle hide while the content fits the view.
class Scrollbar : public Behaviour {
public:
    ScrollRect* view = nullptr;
    GameObject* track = nullptr;  // a child stretched over this object
    GameObject* handle = nullptr; // a child of the track

    void Update() override;
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    bool BlocksTouches() const override { return true; }
    bool WantsDrag() const override { return view != nullptr; }
    void OnDrag(Vector2 canvasPoint, Vector2 delta) override;

    // The share of the content's width in view: 1 when it all fits.
    float Shown() const;

private:
    void Place();
};

} // namespace engine
