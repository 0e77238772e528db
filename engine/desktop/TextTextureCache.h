#pragma once

#include "engine/text/TextLineCache.h"

#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontLibrary;

// Lines of text rendered once in white (colour comes from modulation) into SDL textures and kept
// while they are drawn.
class TextTextureCache {
public:
    using Line = TextLineCache<SDL_Texture*>::Line;

    // renderer and fonts must outlive the cache.
    TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts);

    // The line at a pixel size; a null texture when the text is empty or the font is missing.
    Line get(const std::string& text, const std::string& fontName, int pixelSize);

private:
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    TextLineCache<SDL_Texture*> lines_;
};

} // namespace engine
