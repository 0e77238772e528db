#pragma once

#include "engine/core/Texture2D.h"

#include <SDL.h>

namespace engine {

// The SDL texture behind an engine texture; destroyed with it.
class SdlTexture : public Texture2D::Handle {
public:
    explicit SdlTexture(SDL_Texture* texture) : texture_(texture) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    SDL_Texture* get() const { return texture_; }

    // The SDL texture of an engine texture, or null for a headless one.
    static SDL_Texture* of(const Texture2D* texture) {
        const auto* handle = texture != nullptr ? dynamic_cast<const SdlTexture*>(texture->getHandle()) : nullptr;
        return handle != nullptr ? handle->get() : nullptr;
    }

private:
    SDL_Texture* texture_;
};

} // namespace engine
