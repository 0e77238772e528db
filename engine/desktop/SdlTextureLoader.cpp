/*
 * Turns PNG files and PNG bytes in memory into SDL textures. The header's size is checked against
 * the renderer's limits first, then the pixels are decoded, and each texture is made by
 * loadImage() handing a surface to upload(). openFile() stops after the header and leaves the
 * pixels for the first draw. The decoders from fileDecoder() and bytesDecoder() make no renderer
 * call, so they can run apart from the upload that uploadDecodedFile() does later.
 */
#include "engine/desktop/SdlTextureLoader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/desktop/SdlPremultipliedBlend.h"
#include "engine/desktop/SdlTexture.h"
#include "engine/gles/PngCodec.h"

#include <SDL.h>

#include <array>
#include <climits>
#include <fstream>

namespace engine {
namespace {

// 8 bytes of signature, 8 for the first chunk's length and type, then 4 each for width and height.
constexpr size_t kPngHeaderLength = 24;

// No renderer call: this runs on worker threads too.
bool decodeRgba(const std::vector<uint8_t>& bytes, Image& image) {
    return bytes.size() <= INT_MAX && PngCodec::decode(bytes, image);
}

// The file was opened, and its size checked, on the main thread before this is asked.
bool decodeFileRgba(const std::string& fullPath, Image& image) {
    return decodeRgba(FileUtils::getInstance().getDataFromFullPath(fullPath), image);
}

} // namespace

bool SdlTextureLoader::fitsTexture(const uint8_t* header, size_t length, const std::string& what) const {
    int width = 0;
    int height = 0;
    if (!readPngSize(header, length, width, height)) {
        Log::warn("desktop", "%s is not a PNG, or claims a size no texture has; it counts as missing", what.c_str());
        return false;
    }
    SDL_RendererInfo info{};
    // A limit of 0 counts as no limit, and so does a failed query: 5000 pixels wide is refused at
    // a maximum of 4096 but passes at 0.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 &&
        ((info.max_texture_width > 0 && width > info.max_texture_width) ||
         (info.max_texture_height > 0 && height > info.max_texture_height))) {
        Log::warn("desktop", "%s is %d x %d pixels, more than the renderer's %d x %d; it counts as missing",
                  what.c_str(), width, height, info.max_texture_width, info.max_texture_height);
        return false;
    }
    return true;
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::readSize(const std::string& fullPath) const {
    // The header's size decides before any pixel is decoded: a tiny file can claim gigabytes.
    std::array<uint8_t, kPngHeaderLength> header{};
    std::ifstream file(fullPath, std::ios::binary);
    // A file shorter than the header fails here too, so it is logged as unreadable, not as a wrong
    // format.
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
        Log::warn("desktop", "cannot read %s", fullPath.c_str());
        return std::nullopt;
    }
    if (!fitsTexture(header.data(), header.size(), fullPath)) {
        return std::nullopt;
    }
    Loaded sized;
    // The result needs no check, as fitsTexture() has just read the same bytes.
    readPngSize(header.data(), header.size(), sized.pixelsWide, sized.pixelsHigh);
    return sized;
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::openFile(const std::string& fullPath) {
    auto sized = readSize(fullPath);
    if (sized) {
        // Only the size is known so far; no texture handle is set.
        sized->decodeOnFirstDraw = true;
    }
    return sized;
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::loadFile(const std::string& fullPath) {
    // Only the check matters here; the size returned in the end is that of the uploaded surface.
    if (!readSize(fullPath)) {
        return std::nullopt;
    }
    Image image;
    if (!decodeFileRgba(fullPath, image)) {
        Log::warn("desktop", "cannot decode %s", fullPath.c_str());
        return std::nullopt;
    }
    return loadImage(image);
}

bool SdlTextureLoader::decode(const std::vector<uint8_t>& bytes, Image& image) {
    if (bytes.size() > INT_MAX || !fitsTexture(bytes.data(), bytes.size(), "an image in memory")) {
        return false;
    }
    return decodeRgba(bytes, image);
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::loadImage(const Image& image) {
    // A 2 x 3 image needs 24 bytes. A negative side wraps to a huge value here, but the next test
    // rejects it before the sizes are compared.
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        return std::nullopt;
    }
    // The surface borrows the image's pixels, so the image must live until upload() returns. The
    // const_cast holds because upload() premultiplies only a copy.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return std::nullopt;
    }
    return upload(surface, "a decoded image");
}

TextureLoader::FileDecoder SdlTextureLoader::fileDecoder() const {
    return decodeFileRgba;
}

TextureLoader::BytesDecoder SdlTextureLoader::bytesDecoder() const {
    // Only PNG, as decode() takes; the texture's size is checked when it is made.
    return [](const std::vector<uint8_t>& bytes, Image& image) {
        int width = 0;
        int height = 0;
        return readPngSize(bytes.data(), bytes.size(), width, height) && decodeRgba(bytes, image);
    };
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::uploadDecodedFile(const std::string&, const Image& image) {
    return loadImage(image);
}

// premultiplies_ is negative until the first call, then keeps 0 or 1. A probe that cannot be
// created also counts as no, for the loader's lifetime.
bool SdlTextureLoader::premultiplies() {
    if (premultiplies_ < 0) {
        SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
        premultiplies_ = probe != nullptr && SDL_SetTextureBlendMode(probe, premultipliedBlendMode()) == 0 ? 1 : 0;
        if (probe != nullptr) {
            SDL_DestroyTexture(probe);
        }
    }
    return premultiplies_ == 1;
}

// Takes ownership of decoded and frees it on every path, so callers must not touch it afterwards.
std::optional<TextureLoader::Loaded> SdlTextureLoader::upload(SDL_Surface* decoded, const std::string& what) {
    SDL_Surface* surface = decoded;
    const bool premultiplied = premultiplies();
    if (premultiplied) {
        // A copy (the decoded surface may wrap the caller's pixels), in the one format SDL premultiplies.
        surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        // Premultiplies in place: red 200 at alpha 128 becomes about 100.
        if (surface == nullptr ||
            SDL_PremultiplyAlpha(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                 surface->format->format, surface->pixels, surface->pitch) != 0) {
            Log::warn("desktop", "cannot premultiply %s: %s", what.c_str(), SDL_GetError());
            SDL_FreeSurface(surface);
            return std::nullopt;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // Read before the surface is freed, which happens whether or not the texture was made.
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Log::warn("desktop", "cannot upload %s: %s", what.c_str(), SDL_GetError());
        return std::nullopt;
    }
    // The blend mode must match the pixels: plain blending would multiply premultiplied colours by
    // alpha again and darken soft edges.
    SDL_SetTextureBlendMode(texture, premultiplied ? premultipliedBlendMode() : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Loaded loaded;
    loaded.pixelsWide = width;
    loaded.pixelsHigh = height;
    loaded.handle = std::make_unique<SdlTexture>(texture);
    return loaded;
}

} // namespace engine
