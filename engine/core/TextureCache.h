#pragma once

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture2D.h"

#include <map>
#include <set>
#include <string>
#include <unordered_set>

namespace engine {

// Textures shared by path. A texture that only the cache still holds is "unused" and goes with
// removeUnusedTextures().
class TextureCache {
public:
    static TextureCache& getInstance();

    // Found through the search paths; the same texture for the same file. Null (logged once, listed
    // in getMissingFiles) when the file is missing or no image. With a decoding loader only the
    // header is read here; the pixels come when the texture is first drawn.
    Texture2D* addImage(const std::string& file);
    // A texture from decoded bytes under the given key; null when the backend cannot make one.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeUnusedTextures();
    // Gives up the pixels of every texture decoded from its file that is not in `drawn` and not kept
    // resident; each comes back from its file when next drawn. The number released.
    size_t releasePixelsNotIn(const std::unordered_set<const Texture2D*>& drawn);
    // The file's texture keeps its pixels through releasePixelsNotIn (found through the search paths).
    void keepResident(const std::string& file);
    bool isKeptResident(const std::string& file) const;
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // Textures something besides the cache still holds: those removeUnusedTextures() would keep.
    size_t getUsedTextureCount() const;

    // A texture's file had a good header and no pixels to draw: logged once and listed as missing.
    void reportUndecodable(const std::string& fullPath);
    const std::set<std::string>& getMissingFiles() const { return missing_; }
    // Empties the cache and the miss list (tests).
    void reset();

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::set<std::string> missing_;
    std::set<std::string> resident_;
};

} // namespace engine
