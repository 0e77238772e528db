#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Decoded image bytes: size and, where the backend decodes pixels, RGBA rows from the top.
// Headless decoding reads only the header, so `rgba` stays empty there.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The colour channels are already multiplied by alpha (see PremultipliedAlpha.h).
    bool premultiplied = false;

    // Decodes PNG (or whatever the installed loader reads); false for bytes that are no image.
    bool initWithImageData(const std::vector<uint8_t>& bytes);
};

} // namespace engine
