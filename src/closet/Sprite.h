#pragma once

#include "engine/Backend.h"
#include "engine/Vector2.h"

#include <string>
#include <string_view>

// What a figure's layer or a closet picture shows: one emoji, or a flat shape of
// one colour. A picture may sit off the layer's own spot and at another size
// (glasses sit on the eyes, a balloon floats beside the head), in the units of a
// figure 280 pixels tall.
struct Sprite {
    std::string emoji;
    engine::Color fill { 0, 0, 0, 0 }; // the shape's colour when there is no emoji
    engine::Vector2 offset;
    float scale = 1;

    bool Empty() const { return emoji.empty() && fill.a == 0; }
    bool operator==(const Sprite&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" is a shape of that colour, anything else an emoji;
    // false for a colour that does not read.
    static bool Parse(std::string_view text, Sprite& out);
    // "#RRGGBB" (opaque) or "#RRGGBBAA".
    static bool ParseColor(std::string_view text, engine::Color& out);
};
