/*
 * Scales each pixel's first three bytes by its fourth, in place and once per image: 200 under
 * alpha 128 becomes 100.
 */
#include "engine/core/PremultipliedAlpha.h"

namespace engine {

void premultiplyAlpha(Image& image) {
    if (image.premultiplied) {
        return;
    }
    uint8_t* pixel = image.rgba.data();
    // Whole pixels only: 10 bytes give an end at 8, which steps of 4 hit exactly.
    for (const uint8_t* end = pixel + image.rgba.size() / 4 * 4; pixel != end; pixel += 4) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) {
            continue;
        }
        for (int channel = 0; channel < 3; ++channel) {
            // Rounded, so that 255 * a / 255 gives back a.
            pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + 127) / 255);
        }
    }
    image.premultiplied = true;
}

} // namespace engine
