#include "engine/Image.h"

#include "engine/DrawList.h"

namespace engine {

void Image::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    Color c = WithAlpha(color, alpha);
    if (c.a == 0)
        return;
    if (emoji.empty()) {
        list.Add(DrawCommand::Kind::Rect, rect, c).cornerRadius = cornerRadius;
    } else {
        list.Add(DrawCommand::Kind::Emoji, rect, c).text = emoji;
    }
}

} // namespace engine
