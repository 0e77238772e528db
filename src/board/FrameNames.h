/*
 * Fills printf patterns through a fixed buffer of 64 characters, so a longer name is cut to 63.
 */
#pragma once

#include <cstdio>
#include <string>

// Sprite-frame names from their printf patterns ("food_%02d_%02d.png").
namespace FrameNames {

// The pattern's placeholders must match the overload's arguments in number, type and order;
// nothing checks them here.
inline std::string format(const char* pattern, int value) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

inline std::string format(const char* pattern, int first, int second) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, first, second);
    return name;
}

// "food_%s_%02d.png" with "x" and 4 gives "food_x_04.png".
inline std::string format(const char* pattern, const char* word, int value) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, word, value);
    return name;
}

} // namespace FrameNames
