/*
 * Turns a font name and pixel size into an open SDL_ttf font: the resolver picks the face, and the
 * recent-font store is handed one callback that opens a face and another that closes a font.
 */
#include "engine/desktop/FontLibrary.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

namespace engine {

FontLibrary::FontLibrary() : open_([](TTF_Font*& font) { TTF_CloseFont(font); }) {}

TTF_Font* FontLibrary::font(const std::string& fontName, int pixelSize) {
    TTF_Font** found = open_.get(
        resolver_.resolve(fontName), pixelSize, [](const FontFace& face, int size) -> std::optional<TTF_Font*> {
            // face.index selects the face inside a collection file; 0 is the first.
            TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
            if (opened == nullptr) {
                Log::error("desktop", "cannot open font %s: %s", face.file.c_str(), TTF_GetError());
                return std::nullopt;
            }
            return opened;
        });
    return found != nullptr ? *found : nullptr;
}

} // namespace engine
