#pragma once

#include "engine/Backend.h"

#include <algorithm>
#include <cmath>

namespace engine::test {

// The relative luminance of a colour, as the web's contrast guidelines define it.
inline double Luminance(Color c)
{
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Their contrast ratio, from 1 (the same) to 21 (black on white).
inline double Contrast(Color a, Color b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace engine::test
