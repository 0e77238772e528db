#include "engine/desktop/SdlTextureLoader.h"

#include "engine/core/Log.h"
#include "engine/desktop/SdlTexture.h"

#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {

std::optional<TextureLoader::Loaded> SdlTextureLoader::loadFile(const std::string& fullPath) {
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (surface == nullptr) {
        Log::warn("desktop", "cannot decode %s: %s", fullPath.c_str(), IMG_GetError());
        return std::nullopt;
    }
    return upload(surface, fullPath);
}

bool SdlTextureLoader::decode(const std::vector<uint8_t>& bytes, Image& image) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
    if (decoded == nullptr) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        return false;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(row) * rgba->w * 4, source + row * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::loadImage(const Image& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        return std::nullopt;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return std::nullopt;
    }
    return upload(surface, "a decoded image");
}

std::optional<TextureLoader::Loaded> SdlTextureLoader::upload(SDL_Surface* surface, const std::string& what) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Log::warn("desktop", "cannot upload %s: %s", what.c_str(), SDL_GetError());
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Loaded loaded;
    loaded.pixelsWide = width;
    loaded.pixelsHigh = height;
    loaded.handle = std::make_unique<SdlTexture>(texture);
    return loaded;
}

} // namespace engine
