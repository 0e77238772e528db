#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

// A 2D affine map:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise by the given degrees, y up.
    static AffineTransform rotationClockwise(float degrees);

    constexpr Vec2 apply(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& rect) const;
    // this * other: applies other first, then this.
    constexpr AffineTransform operator*(const AffineTransform& other) const {
        return {a * other.a + c * other.b, b * other.a + d * other.b,        a * other.c + c * other.d,
                b * other.c + d * other.d, a * other.tx + c * other.ty + tx, b * other.tx + d * other.ty + ty};
    }
    // For a singular map (a zero scale) every point goes to infinity, outside every rectangle: a node
    // scaled to nothing is never hit.
    AffineTransform inverse() const;

    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

} // namespace engine
