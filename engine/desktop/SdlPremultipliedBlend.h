#pragma once

#include <SDL.h>

namespace engine {

// Blending of premultiplied pixels: source + destination * (1 - source alpha). SDL's OpenGL
// renderers take it; its software renderer takes only its built-in modes, so textures there stay
// straight and blend with SDL_BLENDMODE_BLEND.
inline SDL_BlendMode premultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Whether the texture holds premultiplied pixels, so that its tint must be premultiplied too.
inline bool holdsPremultipliedPixels(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    return texture != nullptr && SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == premultipliedBlendMode();
}

} // namespace engine
