#pragma once

#include "engine/Component.h"
#include "engine/Image.h"

#include <functional>

namespace engine {
class GameObject;
}

// Greys a button priced in Jewels while the player's Jewels fall short of its price,
// so that it does not look like an offer that a tap takes. The tap still reaches the
// game, which refuses it with a notice. The look follows every change of Jewels or
// price, checked each frame while the button is shown.
class PriceLook : public engine::Behaviour {
public:
    static constexpr engine::Color Unaffordable { 158, 158, 158, 255 };

    engine::Image* face = nullptr;
    engine::Color affordableColor {};
    // The Jewels a tap on the button would cost now.
    std::function<int()> price;

    // Puts the look on `button`, whose Image is its face in its own colour.
    static PriceLook& Attach(engine::GameObject& button, std::function<int()> price);

    void OnEnable() override;
    void Update() override;

    // Whether the Jewels pay for the price, as last shown.
    bool ShowsAffordable() const { return m_shown == 1; }

private:
    void Refresh();
    int m_shown = -1; // -1 before the first look, 0 greyed, 1 in its colour
};
