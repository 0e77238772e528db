#pragma once

#include "engine/text/TextLineCache.h"

#include <GLES2/gl2.h>

#include <string>

namespace engine {

class FreeTypeFonts;

// Lines of text drawn once into GL textures (white, the coverage in alpha; colour comes from the
// vertices) and kept while they are drawn.
class GlesTextCache {
public:
    using Line = TextLineCache<GLuint>::Line;

    // fonts must outlive the cache. The textures are deleted with it; the context that made them must
    // be current then (or be gone, see contextLost).
    explicit GlesTextCache(FreeTypeFonts& fonts);

    // The line at a pixel size; a null texture when the text has no ink or the font is missing.
    Line get(const std::string& text, const std::string& fontName, int pixelSize);
    // The context went away with the textures; lines are drawn again when next asked for.
    void contextLost() { lines_.clear(false); }
    // Frees every line's texture; lines are drawn again when next asked for.
    void trim() { lines_.clear(true); }
    size_t size() const { return lines_.size(); }

private:
    FreeTypeFonts* fonts_;
    TextLineCache<GLuint> lines_;
};

} // namespace engine
