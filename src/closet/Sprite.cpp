/*
 * Turns text into a sprite, a leading '#' choosing the colour path and other text being kept whole
 * as the emoji.
 */
#include "closet/Sprite.h"

#include "engine/HexDigit.h"

bool Sprite::ParseColor(std::string_view text, engine::Color& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    std::uint8_t channels[4] = { 0, 0, 0, 255 };
    // Seven characters give three passes and leave alpha at 255; nine give a fourth that
    // overwrites it.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = engine::HexDigit(text[1 + i * 2]), low = engine::HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return false;
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    out = { channels[0], channels[1], channels[2], channels[3] };
    return true;
}

bool Sprite::Parse(std::string_view text, Sprite& out)
{
    out = {};
    if (!text.empty() && text[0] == '#')
        return ParseColor(text, out.fill);
    out.emoji.assign(text);
    return true;
}
