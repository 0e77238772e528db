#pragma once

#include <cstdint>
#include <string>

// A PNG signature and header claiming width x height, then `padding` zero bytes and no pixels: what a
// hostile server sends to ask for gigabytes with a few bytes.
inline std::string pngHeader(uint32_t width, uint32_t height, size_t padding = 1000) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    return bytes + std::string("\x08\x06\0\0\0", 5) + std::string(padding, '\0');
}
