/*
 * Draws an image as a rounded rectangle, a drawn picture or an emoji, depending on what `emoji`
 * holds.
 */
#include "engine/Image.h"

#include "engine/DrawList.h"
#include "engine/DrawnPicture.h"

namespace engine {

void Image::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    const std::uint8_t a = ScaledAlpha(color.a, alpha);
    if (a == 0)
        return;
    if (emoji.empty()) {
        list.Add(DrawCommand::Kind::Rect, rect, color, a).cornerRadius = cornerRadius;
    } else if (DrawnPicture::Names(emoji)) {
        // A name that finds no picture draws nothing. AppendTo gets `alpha`, not `a`, as `color`
        // still carries its own.
        if (const auto* picture = DrawnPicture::Find(emoji))
            picture->AppendTo(list, rect, color, alpha);
    } else {
        list.Add(DrawCommand::Kind::Emoji, rect, color, a).text = emoji;
    }
}

} // namespace engine
