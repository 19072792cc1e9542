#pragma once

#include "engine/Backend.h"

#include <span>
#include <vector>

namespace engine {

// Scales a colour's alpha by the alpha an object inherits from the tree.
inline Color WithAlpha(Color c, float alpha)
{
    if (alpha >= 1)
        return c; // most of the tree is drawn at full strength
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
    // Inline: every drawing component of every object calls it each frame. The
    // command starts as a copy of one kept ready with the object's rotation,
    // mirroring and clip, and the defaults of everything else.
    DrawCommand& Add(DrawCommand::Kind kind, const ScreenRect& rect, Color color)
    {
        DrawCommand& command = commands_.emplace_back(next_);
        command.kind = kind;
        command.rect = rect;
        command.color = color;
        return command;
    }
    const std::vector<DrawCommand>& Commands() const { return commands_; }

    // The object being drawn: clockwise degrees on screen, mirroring.
    float rotation() const { return next_.rotationDegrees; }
    bool flipX() const { return next_.flipX; }
    bool flipY() const { return next_.flipY; }

    // For the tree walk.
    void SetObject(float rotationClockwise, bool flipX, bool flipY)
    {
        next_.rotationDegrees = rotationClockwise;
        next_.flipX = flipX;
        next_.flipY = flipY;
    }
    void PushClip(const ScreenRect& rect); // intersects with the enclosing clip
    void PopClip();

private:
    std::vector<DrawCommand> commands_;
    std::vector<ScreenRect> clips_;
    // What the next command starts from.
    DrawCommand next_;
};

} // namespace engine
