/*
 * Places a sprite relative to the layer's kept layout and draws it as a rounded rectangle, a drawn
 * picture or emoji text. KeepLayout has to run before SetSprite, which computes from the base
 * values it stores.
 */
#include "closet/SpriteLayer.h"

#include "engine/DrawList.h"
#include "engine/DrawnPicture.h"
#include "engine/GameObject.h"

void SpriteLayer::KeepLayout()
{
    basePosition = gameObject().Rect().anchoredPosition;
    baseSize = gameObject().Rect().sizeDelta;
}

void SpriteLayer::SetSprite(const Sprite& s)
{
    sprite = s;
    auto& rect = gameObject().Rect();
    // Computed from the base and not from the current rect, so a second sprite does not add its
    // offset or scale to the first one's.
    rect.anchoredPosition = { basePosition.x + s.offset.x * unit, basePosition.y + s.offset.y * unit };
    rect.sizeDelta = { baseSize.x * s.scale, baseSize.y * s.scale };
}

void SpriteLayer::AppendDrawCommands(engine::DrawList& list, const engine::ScreenRect& rect, float alpha) const
{
    if (sprite.emoji.empty()) {
        // Multiplies two 0-255 channels and rounds: 255 leaves the other unchanged, and 128 with
        // 128 gives 64.
        auto channel = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
        const engine::Color c = engine::WithAlpha({ channel(sprite.fill.r, color.r), channel(sprite.fill.g, color.g),
                                                      channel(sprite.fill.b, color.b), channel(sprite.fill.a, color.a) },
            alpha);
        if (c.a == 0)
            return;
        if (outlineWidth > 0 && outlineColor.a != 0) {
            const engine::ScreenRect rim { rect.x - outlineWidth, rect.y - outlineWidth, rect.w + outlineWidth * 2, rect.h + outlineWidth * 2 };
            engine::Color ink = outlineColor;
            // The rim fades with the shape, and is added first so that the shape covers its
            // middle.
            ink.a = channel(ink.a, c.a);
            list.Add(engine::DrawCommand::Kind::Rect, rim, ink).cornerRadius = cornerRadius > 0 ? cornerRadius + outlineWidth : 0;
        }
        list.Add(engine::DrawCommand::Kind::Rect, rect, c).cornerRadius = cornerRadius;
        return;
    }
    const std::uint8_t a = engine::ScaledAlpha(color.a, alpha);
    if (a == 0)
        return;
    // A name that DrawnPicture claims but does not find draws nothing; it does not fall through to
    // emoji text.
    if (engine::DrawnPicture::Names(sprite.emoji)) {
        if (const auto* picture = engine::DrawnPicture::Find(sprite.emoji))
            picture->AppendTo(list, rect, color, alpha);
        return;
    }
    list.Add(engine::DrawCommand::Kind::Emoji, rect, color, a).text = sprite.emoji;
}
