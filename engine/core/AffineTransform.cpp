/*
 * Computes clockwise rotations, bounding boxes of transformed rectangles and inverse maps. The
 * rectangle overload relies on the point overload, so both follow the same matrix layout.
 */
#include "engine/core/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // At 90 degrees the cosine is about 0 and the sine 1, so (1, 0) maps to (0, -1), a clockwise
    // turn with y up.
    const double radians = degrees * M_PI / 180.0;
    const float cosine = static_cast<float>(std::cos(radians));
    const float sine = static_cast<float>(std::sin(radians));
    return {cosine, -sine, sine, cosine, 0, 0};
}

Rect AffineTransform::apply(const Rect& rect) const {
    const Vec2 corners[] = {apply(Vec2{rect.getMinX(), rect.getMinY()}), apply(Vec2{rect.getMaxX(), rect.getMinY()}),
                            apply(Vec2{rect.getMinX(), rect.getMaxY()}), apply(Vec2{rect.getMaxX(), rect.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    const float determinant = a * d - b * c;
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        const float far = INFINITY;
        return {0, 0, 0, 0, far, far};
    }
    const float inv = 1.0f / determinant;
    // Scale 2 with tx 10 has determinant 4, which gives scale 0.5 and tx -20 / 4 = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
