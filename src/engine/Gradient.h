#pragma once

#include "engine/Component.h"

namespace engine {

// A rectangle of `color` that is deepest along its side `fadeFrom` and fades evenly
// to nothing at the opposite side. It never blocks touches.
class Gradient : public Component {
public:
    Color color;
    FadeEdge fadeFrom = FadeEdge::Left;

    Gradient() = default;
    Gradient(Color c, FadeEdge from)
        : color(c)
        , fadeFrom(from) { }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
    void AppendDrawCommands(DrawList& list, const ScreenRect& rect, float alpha) const override;
};

} // namespace engine
