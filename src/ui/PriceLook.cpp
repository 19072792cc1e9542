/*
 * Compares the player's Jewels with the button's current price and recolours its face only when
 * the answer changes.
 */
#include "ui/PriceLook.h"

#include "core/save/SaveManager.h"
#include "engine/GameObject.h"

PriceLook& PriceLook::Attach(engine::GameObject& button, std::function<int()> price)
{
    auto& look = button.AddComponent<PriceLook>();
    look.face = button.GetComponent<engine::Image>();
    if (look.face)
        look.affordableColor = look.face->color;
    look.price = std::move(price);
    return look;
}

void PriceLook::OnEnable() { Refresh(); }

void PriceLook::Update() { Refresh(); }

void PriceLook::Refresh()
{
    auto* save = SaveManager::Instance;
    // Until Attach has filled in face and price this does nothing, so an early OnEnable is
    // harmless.
    if (!face || !price || !save)
        return;
    const int shown = save->State().jewls >= price() ? 1 : 0;
    if (shown == m_shown)
        return;
    m_shown = shown;
    face->color = shown ? affordableColor : Unaffordable;
}
