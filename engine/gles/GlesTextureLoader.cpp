#include "engine/gles/GlesTextureLoader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gles/PngCodec.h"

namespace engine {
namespace {

constexpr const char* kTag = "GlesTextureLoader";

// FileUtils and libpng's simplified API hold no shared state, so this runs on worker threads too.
bool decodeFileRgba(const std::string& fullPath, Image& image) {
    return PngCodec::decode(FileUtils::getInstance().getDataFromFullPath(fullPath), image);
}

} // namespace

std::optional<TextureLoader::Loaded> GlesTextureLoader::loadFile(const std::string& fullPath) {
    Image image;
    if (!decode(FileUtils::getInstance().getDataFromFullPath(fullPath), image)) {
        Log::warn(kTag, "cannot decode %s", fullPath.c_str());
        return std::nullopt;
    }
    return uploadDecodedFile(fullPath, image);
}

TextureLoader::FileDecoder GlesTextureLoader::fileDecoder() const {
    return decodeFileRgba;
}

TextureLoader::BytesDecoder GlesTextureLoader::bytesDecoder() const {
    return PngCodec::decode;
}

std::optional<TextureLoader::Loaded> GlesTextureLoader::uploadDecodedFile(const std::string& fullPath,
                                                                          const Image& image) {
    // Only the file's name is kept: a lost context decodes it again.
    auto texture = std::make_unique<GlesTexture>(set_, fullPath, std::vector<uint8_t>{}, image.width, image.height);
    if (!texture->upload(image.rgba.data())) {
        Log::warn(kTag, "cannot upload %s", fullPath.c_str());
        return std::nullopt;
    }
    Loaded loaded;
    loaded.pixelsWide = image.width;
    loaded.pixelsHigh = image.height;
    loaded.handle = std::move(texture);
    return loaded;
}

std::optional<TextureLoader::Loaded> GlesTextureLoader::openFile(const std::string& fullPath) {
    const std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFullPath(fullPath);
    Loaded sized;
    if (!readPngSize(bytes.data(), bytes.size(), sized.pixelsWide, sized.pixelsHigh)) {
        Log::warn(kTag, "%s is not a PNG", fullPath.c_str());
        return std::nullopt;
    }
    sized.decodeOnFirstDraw = true;
    return sized;
}

bool GlesTextureLoader::decode(const std::vector<uint8_t>& bytes, Image& image) {
    return PngCodec::decode(bytes, image);
}

std::optional<TextureLoader::Loaded> GlesTextureLoader::loadImage(const Image& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        return std::nullopt;
    }
    // Bytes have no file to read again after a lost context, so their pixels stay with the texture.
    auto texture = std::make_unique<GlesTexture>(set_, std::string(), image.rgba, image.width, image.height);
    if (!texture->upload(image.rgba.data())) {
        Log::warn(kTag, "cannot upload a decoded image");
        return std::nullopt;
    }
    Loaded loaded;
    loaded.pixelsWide = image.width;
    loaded.pixelsHigh = image.height;
    loaded.handle = std::move(texture);
    return loaded;
}

size_t GlesTextureLoader::reloadAfterContextLoss() {
    for (GlesTexture* texture : set_->live) {
        texture->forget();
    }
    size_t reloaded = 0;
    for (GlesTexture* texture : set_->live) {
        if (!texture->file().empty()) {
            Image image;
            if (decode(FileUtils::getInstance().getDataFromFullPath(texture->file()), image) &&
                image.width == texture->width() && image.height == texture->height() &&
                texture->upload(image.rgba.data())) {
                ++reloaded;
            } else {
                Log::error(kTag, "%s did not come back after the GL context was lost", texture->file().c_str());
            }
        } else if (texture->upload(texture->keptPixels().data())) {
            ++reloaded;
        }
    }
    return reloaded;
}

} // namespace engine
