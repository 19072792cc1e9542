#pragma once

#include "engine/Component.h"
#include "engine/TouchFlag.h"

#include <string>

namespace engine {

// A picture: one emoji (or a drawn picture, named with '@', see DrawnPicture)
// tinted by `color`, or, with no emoji, a flat rectangle of `color` rounded by
// cornerRadius. It blocks touches when raycastTarget is set.
class Image : public Component {
public:
    std::string emoji;
    Color color;
    float cornerRadius = 0;
    // Emoji always keep their aspect when drawn; the flag is kept for the scene's data.
    bool preserveAspect = true;
    TouchFlag raycastTarget { true };

    Image() = default;
    explicit Image(Color c, float radius = 0)
        : color(c)
        , cornerRadius(radius) { }
    explicit Image(std::string emojiText)
        : emoji(std::move(emojiText)) { }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const override;
    bool BlocksTouches() const override { return raycastTarget; }
};

} // namespace engine
