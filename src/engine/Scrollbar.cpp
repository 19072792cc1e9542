/*
 * Sizes and places the handle from the view's scroll state on every update, and turns drags back
 * into a scroll position for the view.
 */
#include "engine/Scrollbar.h"

#include "engine/GameObject.h"
#include "engine/ScrollRect.h"

#include <algorithm>

namespace engine {

float Scrollbar::Shown() const
{
    if (!view || !view->content)
        return 1;
    const float seen = view->gameObject().Rect().WorldRect().width;
    const float whole = view->content->Rect().WorldRect().width;
    return whole > seen && whole > 0 ? seen / whole : 1.0f;
}

void Scrollbar::Update() { Place(); }

void Scrollbar::Place()
{
    if (!track || !handle)
        return;
    const float shown = Shown();
    const bool scrolls = shown < 1;
    if (track->ActiveSelf() != scrolls)
        track->SetActive(scrolls);
    if (!scrolls)
        return;
    const float length = gameObject().Rect().Size().x;
    auto& rect = handle->Rect();
    rect.anchorMin = { 0, 0 };
    rect.anchorMax = { 0, 1 };
    rect.pivot = { 0, 0.5f };
    // With a quarter of the content in view and a track 400 long, the handle is 100 long and has
    // 300 to travel, so position 0.5 puts its left edge at 150.
    rect.sizeDelta.x = length * shown;
    rect.anchoredPosition = { (length - rect.sizeDelta.x) * view->horizontalNormalizedPosition(), 0 };
}

void Scrollbar::OnDrag(Vector2, Vector2 delta)
{
    if (!view)
        return;
    const float shown = Shown();
    const float room = gameObject().Rect().Size().x * (1 - shown);
    if (room <= 0)
        return;
    // The handle follows the finger; the view moves the content by as much more as
    // the content is longer than the track.
    view->SetHorizontalNormalizedPosition(std::clamp(view->horizontalNormalizedPosition() + delta.x / room, 0.0f, 1.0f));
    // Setting the position does not call the callback, so a drag here reports it, as the view's
    // own drag does.
    if (view->onValueChanged)
        view->onValueChanged(view->normalizedPosition());
    Place();
}

} // namespace engine
