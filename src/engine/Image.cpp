/*
 * Turns an image into one draw command, an emoji if it has one, else a rounded rectangle; a fully
 * faded image adds none.
 */
#include "engine/Image.h"

#include "engine/DrawList.h"

namespace engine {

void Image::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    const std::uint8_t a = ScaledAlpha(color.a, alpha);
    if (a == 0)
        return;
    if (emoji.empty()) {
        list.Add(DrawCommand::Kind::Rect, rect, color, a).cornerRadius = cornerRadius;
    } else {
        list.Add(DrawCommand::Kind::Emoji, rect, color, a).text = emoji;
    }
}

} // namespace engine
