/*
 * Draws a line of text into an SDL texture on the first request and hands out the kept copy on
 * later ones. get looks the line up by font, pixel size and text; only a miss goes on to the font
 * library, SDL_ttf and the renderer.
 */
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

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(&fonts),
      lines_(kMaxLines, [](SDL_Texture* texture) { SDL_DestroyTexture(texture); }) {}

TextTextureCache::Line TextTextureCache::get(const std::string& text, const std::string& fontName, int pixelSize) {
    if (text.empty()) {
        return {};
    }
    // The key holds the resolved font name, so names that resolve to the same font share one
    // texture.
    std::string key = lines_.keyOf(fonts_->resolver().resolve(fontName), pixelSize, text);
    if (const Line* kept = lines_.find(key)) {
        return *kept;
    }
    TTF_Font* font = fonts_->font(fontName, pixelSize);
    // Returns before anything is added, so a missing font is asked for again at the next call.
    if (font == nullptr) {
        return {};
    }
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
    // A line that failed is kept too, with its null texture, so it is not rendered and logged
    // again while its entry lasts.
    lines_.add(std::move(key), line);
    return line;
}

} // namespace engine
