#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle: lower-left origin (y up) and a size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(Vec2 originValue, Size sizeValue) : origin(originValue), size(sizeValue) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside, so a tap on a button's border hits it.
    constexpr bool containsPoint(Vec2 point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& other) const {
        return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
                 other.getMaxY() < getMinY());
    }
    // The overlap; an empty rectangle at the nearer corner when there is none.
    Rect intersection(const Rect& other) const {
        const float minX = std::max(getMinX(), other.getMinX());
        const float minY = std::max(getMinY(), other.getMinY());
        const float maxX = std::max(minX, std::min(getMaxX(), other.getMaxX()));
        const float maxY = std::max(minY, std::min(getMaxY(), other.getMaxY()));
        return {minX, minY, maxX - minX, maxY - minY};
    }

    constexpr bool operator==(const Rect& other) const { return origin == other.origin && size == other.size; }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }
};

} // namespace engine
