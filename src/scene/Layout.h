#pragma once

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/CoverScreen.h"

#include <string>
#include <string_view>

// Small helpers that keep the scene builder readable: every element is placed by
// its centre and size in its parent's space (origin at the parent's bottom-left).
namespace Layout {

inline engine::GameObject& Box(engine::GameObject& parent, std::string name, engine::Vector2 center, engine::Vector2 size)
{
    auto& object = parent.AddChild(std::move(name));
    auto& rect = object.Rect();
    rect.anchorMin = rect.anchorMax = { 0, 0 };
    rect.pivot = { 0.5f, 0.5f };
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
    return object;
}

// Stretches an object over the whole of its parent (for a root: the canvas).
inline engine::GameObject& Stretch(engine::GameObject& object)
{
    auto& rect = object.Rect();
    rect.anchorMin = { 0, 0 };
    rect.anchorMax = { 1, 1 };
    rect.sizeDelta = { 0, 0 };
    return object;
}

// The 1080 x 1920 design, whole, centred across its parent (for a root: the
// screen's canvas, which is at least as tall and as wide) and at the height
// `pinY` picks out (0 the bottom, 0.5 the middle); what the screen has beyond it
// is filled by the screen fitting.
inline engine::GameObject& DesignFrame(engine::GameObject& object, float pinY = 0.5f)
{
    auto& rect = object.Rect();
    rect.anchorMin = rect.anchorMax = { 0.5f, pinY };
    rect.pivot = { 0.5f, pinY };
    rect.anchoredPosition = { 0, 0 };
    rect.sizeDelta = { engine::CanvasWidth, engine::CanvasHeight };
    return object;
}

// Stretched over the whole parent.
inline engine::GameObject& Fill(engine::GameObject& parent, std::string name)
{
    auto& object = parent.AddChild(std::move(name));
    auto& rect = object.Rect();
    rect.anchorMin = { 0, 0 };
    rect.anchorMax = { 1, 1 };
    rect.sizeDelta = { 0, 0 };
    return object;
}

// A panel's backdrop: a plain colour over the whole screen, beyond the design its
// parent is laid out on, that takes the touches the panel's controls do not. Made
// before the panel's other children, so it is drawn under them.
inline engine::Image& Backdrop(engine::GameObject& parent, engine::Color color, std::string name = "Backdrop")
{
    auto& object = parent.AddChild(std::move(name));
    object.AddComponent<CoverScreen>();
    return object.AddComponent<engine::Image>(color, 0);
}

inline engine::Text& Label(engine::GameObject& parent, std::string name, engine::Vector2 center, engine::Vector2 size,
    std::string_view text, float fontSize, engine::Color color = { 255, 255, 255, 255 }, bool bold = true)
{
    auto& label = Box(parent, std::move(name), center, size).AddComponent<engine::Text>(text, fontSize);
    label.color = color;
    label.bold = bold;
    return label;
}

inline engine::Image& Picture(engine::GameObject& parent, std::string name, engine::Vector2 center, float size, std::string emoji)
{
    auto& image = Box(parent, std::move(name), center, { size, size }).AddComponent<engine::Image>(std::move(emoji));
    image.raycastTarget = false;
    return image;
}

inline engine::Image& Panel(engine::GameObject& object, engine::Color color, float radius)
{
    auto& image = object.AddComponent<engine::Image>(color, radius);
    return image;
}

} // namespace Layout
