/*
 * Carries images from PNG bytes to premultiplied pixels to GL textures, and hands the same
 * textures to the reloader after a context loss. Files and raw images meet in the same upload
 * step, but a file texture remembers its path while a raw image keeps a copy of its pixels. The
 * loader, its textures and the reloader share one set, held by shared_ptr, so a texture may
 * outlive the loader. Old names have to be forgotten before a reload starts.
 */
#include "engine/gles/GlesTextureLoader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/PremultipliedAlpha.h"
#include "engine/gles/PngCodec.h"

namespace engine {
namespace {

constexpr const char* kTag = "GlesTextureLoader";

// Premultiplied here, once: everything drawn blends as premultiplied alpha.
bool decodePremultiplied(const std::vector<uint8_t>& bytes, Image& image) {
    if (!PngCodec::decode(bytes, image)) {
        return false;
    }
    premultiplyAlpha(image);
    return true;
}

// FileUtils and libpng's simplified API hold no shared state, so this runs on worker threads too.
bool decodeFileRgba(const std::string& fullPath, Image& image) {
    return decodePremultiplied(FileUtils::getInstance().getDataFromFullPath(fullPath), image);
}

// The image as the GL draws it; a copy only for straight pixels.
const Image& premultiplied(const Image& image, Image& copy) {
    if (image.premultiplied) {
        return image;
    }
    copy = image;
    premultiplyAlpha(copy);
    return copy;
}

// The loader's answer for a texture made from the image.
TextureLoader::Loaded uploaded(std::unique_ptr<GlesTexture> texture, const Image& image) {
    TextureLoader::Loaded loaded;
    loaded.pixelsWide = image.width;
    loaded.pixelsHigh = image.height;
    loaded.handle = std::move(texture);
    return loaded;
}

} // namespace

GlesTextureLoader::GlesTextureLoader(bool decodeOnAThread)
    : set_(std::make_shared<GlesTextureSet>()), reloader_(set_, decodeFileRgba, decodeOnAThread) {}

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

// Unlike fileDecoder, this hands out straight pixels; loadImage multiplies them when the decoded
// image comes back.
TextureLoader::BytesDecoder GlesTextureLoader::bytesDecoder() const {
    return PngCodec::decode;
}

std::optional<TextureLoader::Loaded> GlesTextureLoader::uploadDecodedFile(const std::string& fullPath,
                                                                          const Image& decoded) {
    Image copy;
    const Image& image = premultiplied(decoded, copy);
    // Only the file's name is kept: a lost context decodes it again.
    auto texture = std::make_unique<GlesTexture>(set_, fullPath, std::vector<uint8_t>{}, image.width, image.height);
    // On failure the unique_ptr destroys the texture, which also removes it from the shared set.
    if (!texture->upload(image.rgba.data())) {
        Log::warn(kTag, "cannot upload %s", fullPath.c_str());
        return std::nullopt;
    }
    return uploaded(std::move(texture), image);
}

// Finds only the picture's size, so layout can go ahead before any pixels are decoded or any GL
// texture exists.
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
    return decodePremultiplied(bytes, image);
}

std::optional<TextureLoader::Loaded> GlesTextureLoader::loadImage(const Image& given) {
    Image copy;
    const Image& image = premultiplied(given, copy);
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    // GlesTexture::upload gets a bare pointer without a length, so the byte count has to match
    // here: 2 x 2 pixels need exactly 16. A negative side makes expected meaningless, but the side
    // checks come first.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        return std::nullopt;
    }
    // Bytes have no file to read again after a lost context, so their pixels stay with the texture.
    auto texture = std::make_unique<GlesTexture>(set_, std::string(), image.rgba, image.width, image.height);
    if (!texture->upload(image.rgba.data())) {
        Log::warn(kTag, "cannot upload a decoded image");
        return std::nullopt;
    }
    return uploaded(std::move(texture), image);
}

void GlesTextureLoader::forgetAll() {
    for (GlesTexture* texture : set_->live) {
        texture->forget();
    }
}

void GlesTextureLoader::beginReload() {
    // Must come before begin: allocate deletes a name that is not 0, and in the new context that
    // number may already belong to another texture.
    forgetAll();
    reloader_.begin();
}

bool GlesTextureLoader::continueReload(std::chrono::steady_clock::duration budget) {
    return reloader_.step(budget);
}

size_t GlesTextureLoader::reloadAfterContextLoss() {
    beginReload();
    // A zero duration means no limit here, so this blocks until nothing is pending. The count
    // returned leaves out textures that failed.
    reloader_.step(std::chrono::steady_clock::duration::zero());
    return reloader_.reloaded();
}

} // namespace engine
