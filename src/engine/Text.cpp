#include "engine/Text.h"

#include "engine/DrawList.h"

namespace engine {

void Text::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    Color c = WithAlpha(color, alpha);
    if (text_.empty() || c.a == 0)
        return;
    auto add = [&](const ScreenRect& at, Color color, bool rich) {
        DrawCommand& command = list.Add(DrawCommand::Kind::Text, at, color);
        command.text = text_;
        command.fontSize = fontSize;
        command.align = align;
        command.bold = bold;
        command.richText = rich;
    };
    const Color rim = WithAlpha(outlineColor, alpha);
    if (rim.a > 0 && outlineWidth > 0) {
        // The letters drawn eight times around their place, under the text itself.
        constexpr float Ring[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
        for (const auto& step : Ring)
            add({ rect.x + step[0] * outlineWidth, rect.y + step[1] * outlineWidth, rect.w, rect.h }, rim, richText);
    }
    add(rect, c, richText);
}

} // namespace engine
