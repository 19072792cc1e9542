/*
 * Queues a label's draw command, or none when the text is empty or the scaled alpha of its letters
 * is 0.
 */
#include "engine/Text.h"

#include "engine/DrawList.h"

namespace engine {

void Text::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    if (m_text.empty())
        return;
    const std::uint8_t a = ScaledAlpha(color.a, alpha);
    if (a == 0)
        return;
    DrawCommand& command = list.Add(DrawCommand::Kind::Text, rect, color, a);
    command.text = m_text;
    command.fontSize = fontSize;
    command.align = align;
    command.bold = bold;
    command.richText = richText;
    command.shrinkToFit = shrinkToFit;
    if (outlineWidth > 0) {
        // The backend draws the rim with the letters, from the one command.
        if (const std::uint8_t rim = ScaledAlpha(outlineColor.a, alpha); rim > 0) {
            // The rim has its own alpha, scaled like the letters'; at 0 the command's outline
            // fields stay as Add left them.
            DrawList::CopyColor(command.outlineColor, outlineColor);
            command.outlineColor.a = rim;
            command.outlineWidth = outlineWidth;
        }
    }
}

} // namespace engine
