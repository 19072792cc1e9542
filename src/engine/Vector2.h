#pragma once

#include <cmath>

namespace engine {

// A point or size on the canvas (y up), or a pair of factors such as a scale.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float m_x, float m_y)
        : x(m_x)
        , y(m_y) { }

    static constexpr Vector2 Zero() { return { 0, 0 }; }
    static constexpr Vector2 One() { return { 1, 1 }; }

    constexpr Vector2 operator+(Vector2 o) const { return { x + o.x, y + o.y }; }
    constexpr Vector2 operator-(Vector2 o) const { return { x - o.x, y - o.y }; }
    constexpr Vector2 operator-() const { return { -x, -y }; }
    constexpr Vector2 operator*(float s) const { return { x * s, y * s }; }
    constexpr Vector2 operator/(float s) const { return { x / s, y / s }; }
    // Component by component, as a scale applies to a size.
    constexpr Vector2 operator*(Vector2 o) const { return { x * o.x, y * o.y }; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // Unclamped: t outside 0..1 extrapolates.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

} // namespace engine
