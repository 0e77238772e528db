/*
 * Defines two small colour values, one opaque and one with alpha, that can be built and compared
 * at compile time. Both default to opaque white.
 */
#pragma once

#include <cstdint>

namespace engine {

// An opaque colour, 0-255 per channel.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    // Not explicit, so a braced list such as the one in rgb() converts directly.
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}

    constexpr bool operator==(const Color3B& other) const { return r == other.r && g == other.g && b == other.b; }
    constexpr bool operator!=(const Color3B& other) const { return !(*this == other); }

    // Only declared here, because the type is still incomplete inside its own body; the
    // definitions follow the struct.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
};

// Being inline, these can sit in a header that many source files include and still be one object
// each.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
// The one gray the game tints with (locked foods, dimmed boxes).
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

// A colour with alpha, 0-255 per channel.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Adds alpha to an opaque colour; rgb() is the way back and drops it.
    constexpr Color4B(Color3B color, uint8_t alpha) : r(color.r), g(color.g), b(color.b), a(alpha) {}

    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B& other) const { return rgb() == other.rgb() && a == other.a; }
    constexpr bool operator!=(const Color4B& other) const { return !(*this == other); }
};

} // namespace engine
