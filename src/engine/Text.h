#pragma once

#include "engine/Component.h"
#include "engine/TouchFlag.h"

#include <string>
#include <string_view>

namespace engine {

// A label. With richText, <b> and <color=#RRGGBB> tags in the text apply.
class Text : public Component {
public:
    float fontSize = 48;
    Color color { 0, 0, 0, 255 };
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool richText = false;
    // One line that gets smaller rather than spilling out of its rectangle, for
    // numbers that can grow long.
    bool shrinkToFit = false;
    // Labels let touches through to what is under them unless this is set.
    TouchFlag raycastTarget { false };
    // A rim in this colour around the letters, `outlineWidth` canvas units wide, so
    // the text reads on any background; none while its alpha is 0.
    Color outlineColor { 0, 0, 0, 0 };
    float outlineWidth = 0;

    Text() = default;
    explicit Text(std::string_view text, float size = 48)
        : fontSize(size)
        , m_text(text) { }

    const std::string& text() const { return m_text; }
    // Does nothing when the text is already this, so a per-frame refresh costs nothing.
    void SetText(std::string_view text)
    {
        if (text != m_text)
            m_text.assign(text);
    }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const override;
    bool BlocksTouches() const override { return raycastTarget; }

private:
    std::string m_text;
};

} // namespace engine
