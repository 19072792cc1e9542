#pragma once

#include "engine/Backend.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace engine {

// A colour's alpha scaled by the alpha an object inherits from the tree.
inline std::uint8_t ScaledAlpha(std::uint8_t a, float alpha)
{
    if (alpha >= 1)
        return a; // most of the tree is drawn at full strength
    float scaled = static_cast<float>(a) * (alpha < 0 ? 0 : alpha > 1 ? 1
                                                                      : alpha);
    return static_cast<std::uint8_t>(scaled + 0.5f);
}

// Scales a colour's alpha by the alpha an object inherits from the tree.
inline Color WithAlpha(Color c, float alpha)
{
    c.a = ScaledAlpha(c.a, alpha);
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
        DrawCommand& command = Append();
        command.kind = kind;
        command.rect = rect;
        command.color = color;
        return command;
    }
    // The same with `color` at the alpha `alpha` (from ScaledAlpha): the colour is
    // copied whole, which the compiler does not do for a colour that is worked out.
    DrawCommand& Add(DrawCommand::Kind kind, const ScreenRect& rect, const Color& color, std::uint8_t alpha)
    {
        DrawCommand& command = Append();
        command.kind = kind;
        command.rect = rect;
        CopyColor(command.color, color);
        command.color.a = alpha;
        return command;
    }
    static void CopyColor(Color& to, const Color& from)
    {
        static_assert(sizeof(Color) == sizeof(std::uint32_t));
        std::uint32_t bits;
        std::memcpy(&bits, &from, sizeof bits);
        std::memcpy(static_cast<void*>(&to), &bits, sizeof bits); // Color is trivially copyable; its defaults make GCC wary
    }
    // Many commands alike (a burst of particles): `count` copies of `command`, which
    // starts from Prepared, for the caller to tell apart. Valid until the next Add.
    std::span<DrawCommand> AddCopies(const DrawCommand& command, std::size_t count)
    {
        const std::size_t first = m_commands.size();
        m_commands.insert(m_commands.end(), count, command);
        return { m_commands.data() + first, count };
    }
    // What Add would make, not yet in the list.
    DrawCommand Prepared(DrawCommand::Kind kind, const ScreenRect& rect, Color color) const
    {
        DrawCommand command = m_next;
        command.kind = kind;
        command.rect = rect;
        command.color = color;
        return command;
    }
    const std::vector<DrawCommand>& Commands() const { return m_commands; }

    // The object being drawn: clockwise degrees on screen, mirroring.
    float rotation() const { return m_next.rotationDegrees; }
    bool flipX() const { return m_next.flipX; }
    bool flipY() const { return m_next.flipY; }

    // For the tree walk.
    void SetObject(float rotationClockwise, bool flipX, bool flipY)
    {
        m_next.rotationDegrees = rotationClockwise;
        m_next.flipX = flipX;
        m_next.flipY = flipY;
    }
    void PushClip(const ScreenRect& rect); // intersects with the enclosing clip
    void PopClip();

private:
    // A copy of m_next at the end. Growing is out of the way: the list keeps its room
    // from frame to frame, and with no call on the common path the components that
    // add commands save and restore fewer registers.
    DrawCommand& Append()
    {
        if (m_commands.size() == m_commands.capacity()) [[unlikely]]
            Grow();
        if (m_commands.size() == m_commands.capacity())
            __builtin_unreachable(); // Grow made room
        return m_commands.emplace_back(m_next);
    }
    [[gnu::noinline, gnu::cold]] void Grow();

    std::vector<DrawCommand> m_commands;
    std::vector<ScreenRect> m_clips;
    // What the next command starts from.
    DrawCommand m_next;
};

} // namespace engine
