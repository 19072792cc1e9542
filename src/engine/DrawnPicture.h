#pragma once

#include "engine/Backend.h"
#include "engine/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DrawList;

// A picture made of flat shapes, for the few things no emoji shows. It is named
// like an emoji where a picture is asked for: a name that starts with '@' is a
// drawn picture, looked up among those defined. Its shapes are placed in a unit
// square (origin bottom-left, y up) that is fitted, centred, into the rectangle it
// is drawn in, as an emoji keeps its aspect.
class DrawnPicture {
public:
    struct Shape {
        Vector2 center, size;   // in the unit square
        Color color;            // tinted by the picture's tint
        float cornerRadius = 0; // in the unit square
        float rotation = 0;     // counter-clockwise degrees
        // Only what lies inside `clipMin`-`clipMax` shows (the whole square by default).
        Vector2 clipMin { -1, -1 }, clipMax { 2, 2 };
    };

    static bool Names(std::string_view picture) { return !picture.empty() && picture[0] == '@'; }
    // Defines, or redefines, a picture.
    static void Define(std::string name, DrawnPicture picture);
    // Null when no picture of that name is defined.
    static const DrawnPicture* Find(std::string_view name);

    DrawnPicture& Add(const Shape& shape);
    DrawnPicture& Box(Vector2 center, Vector2 size, Color color, float cornerRadius = 0);
    DrawnPicture& Circle(Vector2 center, float diameter, Color color);
    // A filled triangle, drawn as two turned rectangles each cut to its half.
    DrawnPicture& Triangle(Vector2 apex, Vector2 baseLeft, Vector2 baseRight, Color color);
    // The same triangle `width` wider on every side, for an outline under it.
    static void Widen(Vector2& apex, Vector2& baseLeft, Vector2& baseRight, float width);

    const std::vector<Shape>& Shapes() const { return m_shapes; }
    // Appends the shapes, within the list's current clip, tinted and faded.
    void AppendTo(DrawList& list, const ScreenRect& rect, Color tint, float alpha) const;

private:
    std::vector<Shape> m_shapes;
};

} // namespace engine
