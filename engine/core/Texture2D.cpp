#include "engine/core/Texture2D.h"

#include "engine/core/BackgroundTask.h"
#include "engine/core/Log.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TextureLoader.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& key, int pixelsWide, int pixelsHigh, std::unique_ptr<Handle> handle) {
    return createAutoreleased<Texture2D>(key, pixelsWide, pixelsHigh, std::move(handle));
}

Texture2D* Texture2D::createDecodedOnFirstDraw(const std::string& fullPath, int pixelsWide, int pixelsHigh) {
    Texture2D* texture = create(fullPath, pixelsWide, pixelsHigh);
    if (texture != nullptr) {
        texture->decodePending_ = true;
        texture->fromFile_ = true;
    }
    return texture;
}

bool Texture2D::init(const std::string& key, int pixelsWide, int pixelsHigh, std::unique_ptr<Handle> handle) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    key_ = key;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    handle_ = std::move(handle);
    return true;
}

Texture2D::Handle* Texture2D::getHandle() const {
    if (decodePending_) {
        // Once only: a file that fails to decode must not be read again on every frame.
        decodePending_ = false;
        // False covers a decode that was not started, one that failed or gave another size, and a
        // failed upload; each ends in a plain load.
        if (!uploadDecodedAhead()) {
            decodeNow();
        }
    }
    return handle_.get();
}

bool Texture2D::releasePixels() {
    if (!fromFile_ || handle_ == nullptr) {
        return false;
    }
    handle_.reset();
    decodePending_ = true;
    return true;
}

void Texture2D::decodeAhead() const {
    const TextureLoader::FileDecoder decoder = TextureLoader::current().fileDecoder();
    if (!decodePending_ || decodedAhead_.valid() || decoder == nullptr) {
        return;
    }
    // Where no thread can start, this decodes now: still ahead of the frame that draws it.
    decodedAhead_ = BackgroundTask::run<std::optional<Image>>([decoder, file = key_]() -> std::optional<Image> {
        Image image;
        if (!decoder(file, image)) {
            return std::nullopt;
        }
        return image;
    });
}

bool Texture2D::uploadDecodedAhead() const {
    if (!decodedAhead_.valid()) {
        return false;
    }
    // A failed decode falls back to decoding here, which says why.
    const std::optional<Image> image = decodedAhead_.get();
    if (!image || image->width != pixelsWide_ || image->height != pixelsHigh_) {
        return false;
    }
    auto loaded = TextureLoader::current().uploadDecodedFile(key_, *image);
    if (!loaded || loaded->handle == nullptr) {
        return false;
    }
    handle_ = std::move(loaded->handle);
    return true;
}

void Texture2D::decodeNow() const {
    auto loaded = TextureLoader::current().loadFile(key_);
    if (!loaded) {
        TextureCache::getInstance().reportUndecodable(key_);
        return;
    }
    // Sheets were checked against the header's size; pixels of another size would break that check.
    if (loaded->pixelsWide != pixelsWide_ || loaded->pixelsHigh != pixelsHigh_) {
        Log::error("engine", "image \"%s\" decoded to %d x %d pixels, its header said %d x %d", key_.c_str(),
                   loaded->pixelsWide, loaded->pixelsHigh, pixelsWide_, pixelsHigh_);
        TextureCache::getInstance().reportUndecodable(key_);
        return;
    }
    // The handle may still be null here: the headless loader reports a size and no backend object.
    handle_ = std::move(loaded->handle);
}

} // namespace engine
