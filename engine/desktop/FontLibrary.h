#pragma once

#include "engine/text/FontResolver.h"
#include "engine/text/RecentFonts.h"

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open SDL_ttf fonts by font name and pixel size.
class FontLibrary {
public:
    FontLibrary();

    FontResolver& resolver() { return resolver_; }
    // The font at a pixel size clamped to 1..512; null (logged once per face) when it cannot open.
    TTF_Font* font(const std::string& fontName, int pixelSize);

private:
    FontResolver resolver_;
    RecentFonts<TTF_Font*> open_;
};

} // namespace engine
