/*
 * Keeps one shared texture per key in a map whose references keep the textures alive, and asks the
 * installed TextureLoader for those it lacks. Files are keyed by their resolved full path, so
 * different spellings of one file meet in one entry, while decoded images use the caller's key as
 * it stands. Memory can be won back in two ways: dropping entries nobody else holds, or keeping
 * the entries and releasing just their pixels. Failed names are remembered so that each is logged
 * once.
 */
#include "engine/core/TextureCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TextureLoader.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    // Allocated and not deleted, so no texture is destroyed during static destruction at exit; the
    // registered callback empties the cache instead.
    static TextureCache* cache = new TextureCache();
    static const ProcessState::Registration registration("TextureCache", ResetRegistry::Level::Engine,
                                                         [] { cache->reset(); });
    return *cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (!fullPath.empty()) {
        if (auto found = textures_.find(fullPath); found != textures_.end()) {
            return found->second.get();
        }
        if (auto loaded = TextureLoader::current().openFile(fullPath)) {
            Texture2D* texture =
                loaded->decodeOnFirstDraw
                    ? Texture2D::createDecodedOnFirstDraw(fullPath, loaded->pixelsWide, loaded->pixelsHigh)
                    : Texture2D::create(fullPath, loaded->pixelsWide, loaded->pixelsHigh, std::move(loaded->handle));
            if (texture != nullptr) {
                // The map's reference is what keeps the texture alive for later calls, since
                // create returns an autoreleased object.
                textures_.emplace(fullPath, texture);
                return texture;
            }
        }
    }
    // Only the logging is limited to once: a later call looks for the file again and can succeed.
    // The name is recorded as the caller wrote it.
    if (missing_.insert(file).second) {
        Log::error("engine", "image \"%s\" is missing or not an image", file.c_str());
    }
    return nullptr;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto loaded = TextureLoader::current().loadImage(image);
    if (!loaded) {
        Log::warn("engine", "could not make a texture of the image \"%s\"", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(key, loaded->pixelsWide, loaded->pixelsHigh, std::move(loaded->handle));
    if (texture != nullptr) {
        // Unlike the file overload, this replaces an existing entry; the old texture lives on for
        // whoever still holds it.
        textures_[key] = texture;
    }
    return texture;
}

// Texture2D calls this when its late decode fails. It shares the miss list with addImage, but
// under the full path.
void TextureCache::reportUndecodable(const std::string& fullPath) {
    if (missing_.insert(fullPath).second) {
        Log::error("engine", "image \"%s\" could not be decoded; it draws as nothing", fullPath.c_str());
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    // The exact key goes first, as keys of decoded images need not be files. Nothing is loaded
    // here.
    auto found = textures_.find(file);
    if (found == textures_.end()) {
        found = textures_.find(FileUtils::getInstance().fullPathForFilename(file));
    }
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::releasePixelsNotIn(const std::unordered_set<const Texture2D*>& drawn) {
    size_t released = 0;
    for (auto& [key, texture] : textures_) {
        // releasePixels comes last because it acts; it returns false when there was nothing to
        // give up, so the count covers real releases. The entries stay, and so do pointers to
        // them.
        if (drawn.count(texture.get()) == 0 && resident_.count(key) == 0 && texture->releasePixels()) {
            ++released;
        }
    }
    return released;
}

// Stores a name, not a texture, so it may be called before the image is loaded.
void TextureCache::keepResident(const std::string& file) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    resident_.insert(fullPath.empty() ? file : fullPath);
}

bool TextureCache::isKeptResident(const std::string& file) const {
    // Must resolve the name just as keepResident does, or the lookup would miss.
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    return resident_.count(fullPath.empty() ? file : fullPath) != 0;
}

size_t TextureCache::getUsedTextureCount() const {
    size_t used = 0;
    for (const auto& [key, texture] : textures_) {
        used += texture->getReferenceCount() > 1 ? 1 : 0;
    }
    return used;
}

// Misses and resident names survive this, unlike in reset.
void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::reset() {
    textures_.clear();
    missing_.clear();
    resident_.clear();
}

} // namespace engine
