#pragma once

#include "engine/core/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG files to RGBA pixels and back, with libpng.
class PngCodec {
public:
    // Any PNG (palette, grey, 16-bit, interlaced) as 8-bit straight RGBA rows from the top; false for bytes
    // that are no intact PNG.
    static bool decode(const std::vector<uint8_t>& bytes, Image& image);
    // Fast trades file size for time (a splash screenshot: a third larger, written in a fraction of the time).
    enum class Compression { Small, Fast };

    // RGBA rows from the top; false (logged) when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      Compression compression = Compression::Small);
};

} // namespace engine
