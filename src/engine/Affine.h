#pragma once

#include "engine/Vector2.h"

#include <cmath>

namespace engine {

// A 2D affine map, x' = a x + c y + tx, y' = b x + d y + ty: how an object's
// own space sits in its parent's or on the canvas.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine TranslateRotateScale(Vector2 t, float degreesCcw, Vector2 s)
    {
        // Most objects are not turned: skip the sine and cosine (exactly 1 and 0 there).
        float cs = 1, sn = 0;
        if (degreesCcw != 0) {
            float r = degreesCcw * 3.14159265358979f / 180.0f;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        return { cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y };
    }
    Vector2 Apply(Vector2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    Affine operator*(const Affine& o) const // this after o
    {
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty };
    }
    float Determinant() const { return a * d - b * c; }
    // Identity-like garbage when the map is singular (a zero scale); callers check.
    Affine Inverse() const
    {
        float det = Determinant();
        if (det == 0)
            return {};
        float i = 1 / det;
        return { d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i };
    }
    Vector2 ScaleX() const { return { a, b }; }
    Vector2 ScaleY() const { return { c, d }; }
};

} // namespace engine
