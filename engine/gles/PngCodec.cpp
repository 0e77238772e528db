/*
 * Wraps libpng's simplified API, with 8-bit RGBA in tightly packed rows on both sides. Decoding
 * reads the header first, checks the size, and only then allocates and reads pixels. The caller's
 * image is assigned after the last step that can fail, so a failed decode leaves it as it was.
 */
#include "engine/gles/PngCodec.h"

#include "engine/core/Log.h"

#include <png.h>

namespace engine {
namespace {

constexpr const char* kTag = "PngCodec";
// Larger sides are no texture any device could hold; treat them as corrupt.
constexpr png_uint_32 kMaxSide = 1u << 15;

} // namespace

bool PngCodec::decode(const std::vector<uint8_t>& bytes, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        png_image_free(&png);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return false;
    }
    // Reading the header filled in the file's own format. It is replaced before PNG_IMAGE_SIZE,
    // which computes the buffer from it: 10 x 10 pixels give 400 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba = std::move(pixels);
    image.premultiplied = false;
    return true;
}

bool PngCodec::write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                     Compression compression) {
    // libpng receives only a pointer, so the buffer must hold exactly width * height * 4 bytes,
    // for example 24 for 2 x 3.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::error(kTag, "no image to write to %s", path.c_str());
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    if (compression == Compression::Fast) {
        png.flags |= PNG_IMAGE_FLAG_FAST;
    }
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        Log::error(kTag, "cannot write %s: %s", path.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace engine
