#include "engine/Button.h"

#include "engine/DrawList.h"

namespace engine {

void Button::Click()
{
    if (!interactable || !onClick)
        return;
    // A copy: the handler may replace onClick or destroy this button's object.
    auto handler = onClick;
    handler();
}

void Button::AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const
{
    if (m_pressed && pressedTint.a > 0)
        list.Add(DrawCommand::Kind::Rect, rect, WithAlpha(pressedTint, alpha));
}

} // namespace engine
