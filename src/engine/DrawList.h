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
    // Inline: every drawing component of every object calls it each frame.
    DrawCommand& Add(DrawCommand::Kind kind, const ScreenRect& rect, Color color)
    {
        DrawCommand& command = commands_.emplace_back();
        command.kind = kind;
        command.rect = rect;
        command.color = color;
        command.rotationDegrees = rotation_;
        command.flipX = flipX_;
        command.flipY = flipY_;
        if (!clips_.empty()) {
            command.clip = true;
            command.clipRect = clips_.back();
        }
        return command;
    }
    const std::vector<DrawCommand>& Commands() const { return commands_; }

    // The object being drawn: clockwise degrees on screen, mirroring.
    float rotation() const { return rotation_; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    // For the tree walk.
    void SetObject(float rotationClockwise, bool flipX, bool flipY)
    {
        rotation_ = rotationClockwise;
        flipX_ = flipX;
        flipY_ = flipY;
    }
    void PushClip(const ScreenRect& rect); // intersects with the enclosing clip
    void PopClip();

private:
    std::vector<DrawCommand> commands_;
    std::vector<ScreenRect> clips_;
    float rotation_ = 0;
    bool flipX_ = false, flipY_ = false;
};

} // namespace engine
