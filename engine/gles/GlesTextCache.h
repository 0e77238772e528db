#pragma once

#include <GLES2/gl2.h>

#include <list>
#include <string>
#include <unordered_map>

namespace engine {

class FreeTypeFonts;

// Lines of text drawn once into GL textures (white, the coverage in alpha; colour comes from the
// vertices) and kept while they are drawn. The least recently drawn lines go first once it is full.
class GlesTextCache {
public:
    struct Line {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    // fonts must outlive the cache.
    explicit GlesTextCache(FreeTypeFonts& fonts) : fonts_(&fonts) {}
    // Deletes the textures; the context that made them must be current (or be gone, see contextLost).
    ~GlesTextCache();
    GlesTextCache(const GlesTextCache&) = delete;
    GlesTextCache& operator=(const GlesTextCache&) = delete;

    // The line at a pixel size; a null texture when the text has no ink or the font is missing.
    Line get(const std::string& text, const std::string& fontName, int pixelSize);
    // The context went away with the textures; lines are drawn again when next asked for.
    void contextLost();
    // Frees every line's texture; lines are drawn again when next asked for.
    void trim() { clear(true); }
    size_t size() const { return recent_.size(); }

private:
    struct Entry {
        std::string key;
        Line line;
    };

    void clear(bool deleteTextures);

    FreeTypeFonts* fonts_;
    std::list<Entry> recent_;
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

} // namespace engine
