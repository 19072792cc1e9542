#pragma once

#include "engine/Button.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"

#include <functional>
#include <string>
#include <string_view>

// The screens' common controls: a labelled pill button and a modal card.
namespace Widgets {

// A coloured pill with a label that calls `onClick`.
inline engine::GameObject& PillButton(engine::GameObject& parent, std::string name, engine::Vector2 center, engine::Vector2 size,
    std::string_view label, engine::Color color, std::function<void()> onClick, float fontSize = 48)
{
    auto& button = Layout::Box(parent, std::move(name), center, size);
    Layout::Panel(button, color, size.y / 2);
    button.AddComponent<engine::Button>(std::move(onClick));
    Layout::Label(button, "Label", { size.x / 2, size.y / 2 }, { size.x - 20, size.y - 10 }, label, fontSize, SceneArt::White);
    return button;
}

// A dimmed panel over the whole screen with a rounded card in its middle; returns the card.
inline engine::GameObject& ModalCard(engine::GameObject& overlay, std::string name, engine::Vector2 cardSize,
    engine::GameObject*& panelOut, float centerY = 1000)
{
    auto& panel = Layout::Fill(overlay, std::move(name));
    Layout::Backdrop(panel, SceneArt::Dim);
    auto& card = Layout::Box(panel, "Card", { 540, centerY }, cardSize);
    Layout::Panel(card, SceneArt::Cream, 60);
    panel.SetActive(false);
    panelOut = &panel;
    return card;
}

} // namespace Widgets
