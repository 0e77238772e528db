#pragma once

namespace engine {

// A width and a height in design units (or pixels where a name says so).
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue) : width(widthValue), height(heightValue) {}

    constexpr bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    constexpr bool operator!=(const Size& other) const { return !(*this == other); }
};

} // namespace engine
