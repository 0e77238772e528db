#include "engine/desktop/TextTextureCache.h"

#include "engine/core/Log.h"
#include "engine/desktop/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {
namespace {

// Enough for every label of the busiest screen and the gallery's visible page several times over.
constexpr size_t kMaxLines = 1024;

} // namespace

TextTextureCache::~TextTextureCache() {
    for (const Entry& entry : recent_) {
        if (entry.line.texture != nullptr) {
            SDL_DestroyTexture(entry.line.texture);
        }
    }
}

TextTextureCache::Line TextTextureCache::get(const std::string& text, const std::string& fontName, int pixelSize) {
    if (text.empty()) {
        return {};
    }
    // Keyed by the face, not the name: a name draws with another face once the text language changes.
    const FontFace& face = fonts_->resolver().resolve(fontName);
    std::string key = face.file;
    key += '#';
    key += std::to_string(face.index);
    key += '@';
    key += std::to_string(pixelSize);
    key += '|';
    key += text;
    const auto found = byKey_.find(key);
    if (found != byKey_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->line;
    }
    TTF_Font* font = fonts_->font(fontName, pixelSize);
    if (font == nullptr) {
        return {};
    }
    // A line that cannot be drawn (only blanks, say) is kept as empty, so it is not retried every frame.
    Line line;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::warn("desktop", "cannot render text \"%s\": %s", text.c_str(), TTF_GetError());
    } else {
        line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        line.width = surface->w;
        line.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (line.texture != nullptr) {
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
    }
    recent_.push_front({std::move(key), line});
    byKey_[recent_.front().key] = recent_.begin();
    if (recent_.size() > kMaxLines) {
        if (recent_.back().line.texture != nullptr) {
            SDL_DestroyTexture(recent_.back().line.texture);
        }
        byKey_.erase(recent_.back().key);
        recent_.pop_back();
    }
    return line;
}

} // namespace engine
