#include "engine/Text.h"

#include "engine/DrawList.h"

namespace engine {

void Text::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    Color c = WithAlpha(color, alpha);
    if (text_.empty() || c.a == 0)
        return;
    DrawCommand& command = list.Add(DrawCommand::Kind::Text, rect, c);
    command.text = text_;
    command.fontSize = fontSize;
    command.align = align;
    command.bold = bold;
    command.richText = richText;
    const Color rim = WithAlpha(outlineColor, alpha);
    if (rim.a > 0 && outlineWidth > 0) {
        // The backend draws the rim with the letters, from the one command.
        command.outlineColor = rim;
        command.outlineWidth = outlineWidth;
    }
}

} // namespace engine
