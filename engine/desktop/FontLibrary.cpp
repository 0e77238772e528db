/*
 * Opens fonts on demand and keeps them in a least-recently-used cache. recent_ owns the open
 * fonts, newest use first, and byKey_ points into it. A returned font stays the library's and may
 * be closed by a later font() call, so callers should ask again rather than keep it.
 */
#include "engine/desktop/FontLibrary.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine {
namespace {

constexpr size_t kMaxOpenFonts = 48;
constexpr int kMaxPixelSize = 512;

} // namespace

// SDL_ttf must still be running here, as TTF_CloseFont() may not follow TTF_Quit().
FontLibrary::~FontLibrary() {
    for (const Open& open : recent_) {
        TTF_CloseFont(open.font);
    }
}

TTF_Font* FontLibrary::font(const std::string& fontName, int pixelSize) {
    const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
    const FontFace& face = resolver_.resolve(fontName);
    if (face.empty()) {
        return nullptr;
    }
    // Failures are kept per face and open fonts per face and size, e.g. "a.ttc#2" and
    // "a.ttc#2@24".
    const std::string faceKey = face.file + '#' + std::to_string(face.index);
    const std::string key = faceKey + '@' + std::to_string(size);
    const auto found = byKey_.find(key);
    if (found != byKey_.end()) {
        // splice() moves the node without invalidating the iterator in byKey_.
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->font;
    }
    if (failed_.count(faceKey) != 0) {
        return nullptr;
    }
    TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (opened == nullptr) {
        Log::error("desktop", "cannot open font %s: %s", face.file.c_str(), TTF_GetError());
        failed_[faceKey] = true;
        return nullptr;
    }
    recent_.push_front({key, opened});
    byKey_[key] = recent_.begin();
    if (recent_.size() > kMaxOpenFonts) {
        TTF_CloseFont(recent_.back().font);
        // Erased before pop_back(), which destroys the key.
        byKey_.erase(recent_.back().key);
        recent_.pop_back();
    }
    return opened;
}

} // namespace engine
