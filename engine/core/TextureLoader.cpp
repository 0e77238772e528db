/*
 * Holds the one installed loader and supplies the headless default, which takes an image's size
 * from the start of a PNG and returns results without a handle. Callers reach the loader through
 * current(), so an install takes effect from their next call.
 */
#include "engine/core/TextureLoader.h"

#include "engine/core/ProcessState.h"

#include <array>
#include <fstream>

namespace engine {
namespace {

// The slot starts with a headless loader and gets one again on reset or a null install, which is
// why current() can dereference it unchecked.
std::unique_ptr<TextureLoader>& installed() {
    static std::unique_ptr<TextureLoader> loader = std::make_unique<HeadlessTextureLoader>();
    static const ProcessState::Registration registration("TextureLoader", ResetRegistry::Level::Engine,
                                                         [] { loader = std::make_unique<HeadlessTextureLoader>(); });
    return loader;
}

uint32_t bigEndian32(const uint8_t* bytes) {
    // Each byte is widened before the shift, since a promoted signed int would overflow for a top
    // byte of 0x80 or more. Bytes 00 00 01 40 give 256 + 64 = 320.
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// Signature 8 bytes, chunk length 4, chunk type 4, width 4 and height 4 make 24, so the reads at
// offsets 16 and 20 stay in bounds.
constexpr size_t kPngHeaderLength = 24;
// Larger sizes are no texture any device could hold; treat them as corrupt.
constexpr uint32_t kMaxSide = 1u << 15;

} // namespace

TextureLoader& TextureLoader::current() {
    return *installed();
}

void TextureLoader::install(std::unique_ptr<TextureLoader> loader) {
    installed() = loader ? std::move(loader) : std::make_unique<HeadlessTextureLoader>();
}

bool readPngSize(const uint8_t* data, size_t length, int& width, int& height) {
    static constexpr std::array<uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data == nullptr || length < kPngHeaderLength) {
        return false;
    }
    for (size_t i = 0; i < signature.size(); ++i) {
        if (data[i] != signature[i]) {
            return false;
        }
    }
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') {
        return false;
    }
    const uint32_t w = bigEndian32(data + 16);
    const uint32_t h = bigEndian32(data + 20);
    // Checked while unsigned, so the casts below cannot turn negative: 32768 passes, 32769 does
    // not.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<TextureLoader::Loaded> TextureLoader::uploadDecodedFile(const std::string&, const Image&) {
    // An empty result sends the texture back to loadFile, so a loader without a worker decoder
    // need not override this.
    return std::nullopt;
}

bool Image::initWithImageData(const std::vector<uint8_t>& bytes) {
    return TextureLoader::current().decode(bytes, *this);
}

std::optional<TextureLoader::Loaded> HeadlessTextureLoader::loadFile(const std::string& fullPath) {
    std::ifstream file(fullPath, std::ios::binary);
    std::array<uint8_t, kPngHeaderLength> header{};
    // A file shorter than 24 bytes fails here; what follows the header is not examined.
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return std::nullopt;
    }
    Loaded loaded;
    if (!readPngSize(header.data(), header.size(), loaded.pixelsWide, loaded.pixelsHigh)) {
        return std::nullopt;
    }
    return loaded;
}

bool HeadlessTextureLoader::decode(const std::vector<uint8_t>& bytes, Image& image) {
    int width = 0;
    int height = 0;
    if (!readPngSize(bytes.data(), bytes.size(), width, height)) {
        return false;
    }
    image.width = width;
    image.height = height;
    // Drops pixels from an earlier use of the image, which would not match the new size.
    image.rgba.clear();
    return true;
}

std::optional<TextureLoader::Loaded> HeadlessTextureLoader::loadImage(const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        return std::nullopt;
    }
    Loaded loaded;
    loaded.pixelsWide = image.width;
    loaded.pixelsHigh = image.height;
    return loaded;
}

} // namespace engine
