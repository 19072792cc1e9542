/*
 * Adds one gradient command that carries the fade side, or nothing when the scaled alpha comes out
 * as zero.
 */
#include "engine/Gradient.h"

#include "engine/DrawList.h"

namespace engine {

void Gradient::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    const std::uint8_t a = ScaledAlpha(color.a, alpha);
    if (a == 0)
        return;
    list.Add(DrawCommand::Kind::Gradient, rect, color, a).fadeFrom = fadeFrom;
}

} // namespace engine
