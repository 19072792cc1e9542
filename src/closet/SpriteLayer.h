#pragma once

#include "closet/Sprite.h"
#include "engine/Component.h"

// One layer of a dressed figure, or a closet picture: a sprite tinted by `color`
// (white shows it as it is, fully transparent hides it) at a drawing order among
// the figure's layers (a higher order is drawn over a lower one; the figure keeps
// its children sorted).
class SpriteLayer : public engine::Component {
public:
    Sprite sprite;
    engine::Color color { 255, 255, 255, 255 };
    int sortingOrder = 0;
    float cornerRadius = 0; // of a shape
    // A shape's outline: a rim of this colour, `outlineWidth` canvas pixels wide
    // around it, so the figure keeps its edge on any background.
    engine::Color outlineColor { 0, 0, 0, 0 };
    float outlineWidth = 0;
    // The layer's own place and size; a sprite's offset and scale apply on top, in
    // units of `unit` canvas pixels (1 on a figure 280 pixels tall).
    engine::Vector2 basePosition, baseSize;
    float unit = 1;

    // Captures the object's current place and size as the layer's own.
    void KeepLayout();
    void SetSprite(const Sprite& s);

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(engine::DrawList& list, const engine::ScreenRect& rect, float alpha) const override;
};
