#include "ui/CoverScreen.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

void CoverScreen::Fit()
{
    auto& rect = gameObject().Rect();
    rect.anchorMin = { 0, 0 };
    rect.anchorMax = { 1, 1 };
    const engine::GameObject* parent = gameObject().Parent();
    if (!parent) { // a root is laid out on the whole canvas already
        rect.sizeDelta = { 0, 0 };
        rect.anchoredPosition = { 0, 0 };
        return;
    }
    // The parent's rectangle on the canvas and how much it is scaled there: the
    // offsets that take this one to the canvas's edges are in the parent's units.
    const engine::CanvasRect on = parent->Rect().WorldRect();
    const engine::Vector2 size = parent->Rect().Size();
    if (size.x <= 0 || size.y <= 0 || on.width <= 0 || on.height <= 0)
        return; // scaled to nothing (a panel popping in): nothing to fit to yet
    const float sx = on.width / size.x, sy = on.height / size.y;
    const engine::Vector2 lower { -on.x / sx, -on.y / sy };
    const engine::Vector2 upper { (engine::Screen::canvasWidth() - on.x - on.width) / sx,
        (engine::Screen::canvasHeight() - on.y - on.height) / sy };
    const engine::Vector2 sizeDelta = upper - lower;
    const engine::Vector2 anchored { lower.x + sizeDelta.x * rect.pivot.x, lower.y + sizeDelta.y * rect.pivot.y };
    // Unchanged values leave the layout's worked-out rectangles as they are.
    if (!(rect.sizeDelta == sizeDelta))
        rect.sizeDelta = sizeDelta;
    if (!(rect.anchoredPosition == anchored))
        rect.anchoredPosition = anchored;
}
