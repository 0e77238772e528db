#pragma once

#include "engine/text/FontResolver.h"

#include <list>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open SDL_ttf fonts by font name and pixel size. A CJK collection is large to open, so the most
// recently used sizes stay open (a few dozen at most).
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FontResolver& resolver() { return resolver_; }
    // The font at a pixel size clamped to 1..512; null (logged once per face) when it cannot open.
    TTF_Font* font(const std::string& fontName, int pixelSize);

private:
    struct Open {
        std::string key;
        TTF_Font* font;
    };

    FontResolver resolver_;
    std::list<Open> recent_;
    std::unordered_map<std::string, std::list<Open>::iterator> byKey_;
    std::unordered_map<std::string, bool> failed_;
};

} // namespace engine
