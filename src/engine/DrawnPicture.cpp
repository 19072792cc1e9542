#include "engine/DrawnPicture.h"

#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace engine {
namespace {

std::map<std::string, DrawnPicture, std::less<>>& Pictures()
{
    static std::map<std::string, DrawnPicture, std::less<>> pictures;
    return pictures;
}

std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// Where the lines through a-b and c-d cross (they are never parallel here).
Vector2 Crossing(Vector2 a, Vector2 b, Vector2 c, Vector2 d)
{
    const float x1 = b.x - a.x, y1 = b.y - a.y, x2 = d.x - c.x, y2 = d.y - c.y;
    const float denominator = x1 * y2 - y1 * x2;
    const float t = ((c.x - a.x) * y2 - (c.y - a.y) * x2) / denominator;
    return { a.x + t * x1, a.y + t * y1 };
}

// The line a-b moved `width` away from `inside`.
void Outward(Vector2& a, Vector2& b, Vector2 inside, float width)
{
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    Vector2 normal { dy / length, -dx / length };
    if ((inside.x - a.x) * normal.x + (inside.y - a.y) * normal.y > 0)
        normal = { -normal.x, -normal.y };
    a = { a.x + normal.x * width, a.y + normal.y * width };
    b = { b.x + normal.x * width, b.y + normal.y * width };
}

} // namespace

void DrawnPicture::Define(std::string name, DrawnPicture picture) { Pictures()[std::move(name)] = std::move(picture); }

const DrawnPicture* DrawnPicture::Find(std::string_view name)
{
    const auto& pictures = Pictures();
    const auto found = pictures.find(name);
    return found == pictures.end() ? nullptr : &found->second;
}

DrawnPicture& DrawnPicture::Add(const Shape& shape)
{
    m_shapes.push_back(shape);
    return *this;
}

DrawnPicture& DrawnPicture::Box(Vector2 center, Vector2 size, Color color, float cornerRadius)
{
    return Add({ .center = center, .size = size, .color = color, .cornerRadius = cornerRadius });
}

DrawnPicture& DrawnPicture::Circle(Vector2 center, float diameter, Color color)
{
    return Box(center, { diameter, diameter }, color, diameter / 2);
}

DrawnPicture& DrawnPicture::Triangle(Vector2 apex, Vector2 baseLeft, Vector2 baseRight, Color color)
{
    // Each half is a long rectangle lying along its side, reaching inwards past the
    // middle, and cut at the apex's x: what is left is the part under that side.
    const float bottom = std::min(baseLeft.y, baseRight.y), top = apex.y;
    for (const bool left : { true, false }) {
        const Vector2 from = left ? baseLeft : baseRight;
        const float dx = apex.x - from.x, dy = apex.y - from.y, length = std::hypot(dx, dy);
        // The normal towards the inside of the triangle.
        const Vector2 inside = left ? Vector2 { dy / length, -dx / length } : Vector2 { -dy / length, dx / length };
        const float depth = length;
        Shape half;
        half.center = { (from.x + apex.x) / 2 + inside.x * depth / 2, (from.y + apex.y) / 2 + inside.y * depth / 2 };
        half.size = { length * 2, depth };
        half.color = color;
        half.rotation = std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>;
        // A hair of overlap at the middle, so no seam shows between the halves.
        half.clipMin = { left ? from.x : apex.x - 0.002f, bottom };
        half.clipMax = { left ? apex.x + 0.002f : from.x, top };
        m_shapes.push_back(half);
    }
    return *this;
}

void DrawnPicture::Widen(Vector2& apex, Vector2& baseLeft, Vector2& baseRight, float width)
{
    const Vector2 middle { (apex.x + baseLeft.x + baseRight.x) / 3, (apex.y + baseLeft.y + baseRight.y) / 3 };
    Vector2 l1 = baseLeft, l2 = apex, r1 = baseRight, r2 = apex, b1 = baseLeft, b2 = baseRight;
    Outward(l1, l2, middle, width);
    Outward(r1, r2, middle, width);
    Outward(b1, b2, middle, width);
    apex = Crossing(l1, l2, r1, r2);
    baseLeft = Crossing(l1, l2, b1, b2);
    baseRight = Crossing(r1, r2, b1, b2);
}

void DrawnPicture::AppendTo(DrawList& list, const ScreenRect& rect, Color tint, float alpha) const
{
    const float side = std::min(rect.w, rect.h);
    const float left = rect.x + (rect.w - side) / 2, top = rect.y + (rect.h - side) / 2;
    const bool mirrored = list.flipX();
    // Screen y runs down: a point of the unit square at (u, v) lies at (left + u side, top + (1 - v) side).
    auto screenX = [&](float u) { return left + (mirrored ? 1 - u : u) * side; };
    auto screenY = [&](float v) { return top + (1 - v) * side; };
    const float middleX = rect.x + rect.w / 2, middleY = rect.y + rect.h / 2;
    const float turn = list.rotation() * std::numbers::pi_v<float> / 180;
    const float cosTurn = std::cos(turn), sinTurn = std::sin(turn);
    for (const Shape& shape : m_shapes) {
        const Color c { Multiply(shape.color.r, tint.r), Multiply(shape.color.g, tint.g), Multiply(shape.color.b, tint.b),
            ScaledAlpha(Multiply(shape.color.a, tint.a), alpha) };
        if (c.a == 0)
            continue;
        // A turned object turns its shapes about its middle (their cuts stay upright).
        float x = screenX(shape.center.x) - middleX, y = screenY(shape.center.y) - middleY;
        if (turn != 0) {
            const float turnedX = x * cosTurn - y * sinTurn;
            y = x * sinTurn + y * cosTurn;
            x = turnedX;
        }
        const ScreenRect box { middleX + x - shape.size.x * side / 2, middleY + y - shape.size.y * side / 2, shape.size.x * side, shape.size.y * side };
        DrawCommand& command = list.Add(DrawCommand::Kind::Rect, box, c);
        command.cornerRadius = shape.cornerRadius * side;
        // Counter-clockwise in the square is clockwise on a screen whose y runs down, mirrored once more by a flip.
        command.rotationDegrees = list.rotation() + (mirrored ? shape.rotation : -shape.rotation);
        command.flipX = false;
        if (shape.clipMin.x > 0 || shape.clipMin.y > 0 || shape.clipMax.x < 1 || shape.clipMax.y < 1) {
            const float x0 = std::min(screenX(shape.clipMin.x), screenX(shape.clipMax.x));
            const float x1 = std::max(screenX(shape.clipMin.x), screenX(shape.clipMax.x));
            ScreenRect cut { x0, screenY(shape.clipMax.y), x1 - x0, screenY(shape.clipMin.y) - screenY(shape.clipMax.y) };
            if (command.clip) {
                const float right = std::min(cut.x + cut.w, command.clipRect.x + command.clipRect.w);
                const float bottom = std::min(cut.y + cut.h, command.clipRect.y + command.clipRect.h);
                cut.x = std::max(cut.x, command.clipRect.x);
                cut.y = std::max(cut.y, command.clipRect.y);
                cut.w = std::max(0.0f, right - cut.x);
                cut.h = std::max(0.0f, bottom - cut.y);
            }
            command.clip = true;
            command.clipRect = cut;
        }
    }
}

} // namespace engine
