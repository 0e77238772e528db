#pragma once

#include <list>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontLibrary;

// Lines of text rendered once in white (colour comes from modulation) and kept while they are drawn.
// The least recently drawn lines go first once the cache is full.
class TextTextureCache {
public:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // renderer and fonts must outlive the cache.
    TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(&fonts) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The line at a pixel size; a null texture when the text is empty or the font is missing.
    Line get(const std::string& text, const std::string& fontName, int pixelSize);

private:
    struct Entry {
        std::string key;
        Line line;
    };

    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    std::list<Entry> recent_;
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

} // namespace engine
