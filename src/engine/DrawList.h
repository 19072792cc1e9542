#pragma once

#include "engine/Backend.h"

#include <span>
#include <vector>

namespace engine {

// Scales a colour's alpha by the alpha an object inherits from the tree.
inline Color WithAlpha(Color c, float alpha)
{
    float a = static_cast<float>(c.a) * (alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
    c.a = static_cast<std::uint8_t>(a + 0.5f);
    return c;
}

// The frame's draw commands while the engine walks the tree. Add fills in what
// the walk knows and a component does not: the object's rotation and mirroring
// and the clip rectangle of an enclosing scroll view or mask. The vector is kept
// from frame to frame so that a steady scene allocates nothing.
class DrawList {
public:
    DrawList();

    void Clear();
    DrawCommand& Add(DrawCommand::Kind kind, const ScreenRect& rect, Color color);
    const std::vector<DrawCommand>& Commands() const { return commands_; }

    // The object being drawn: clockwise degrees on screen, mirroring.
    float rotation() const { return rotation_; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    // For the tree walk.
    void SetObject(float rotationClockwise, bool flipX, bool flipY);
    void PushClip(const ScreenRect& rect); // intersects with the enclosing clip
    void PopClip();

private:
    std::vector<DrawCommand> commands_;
    std::vector<ScreenRect> clips_;
    float rotation_ = 0;
    bool flipX_ = false, flipY_ = false;
};

} // namespace engine
