/*
 * Hooks into SDL's event watch for the object's lifetime and runs a callback when its key goes
 * down.
 */
#include "engine/desktop/SdlKeyWatch.h"

#include <SDL.h>

namespace engine {

SdlKeyWatch::SdlKeyWatch(int sdlKey, std::function<void()> pressed) : key_(sdlKey), pressed_(std::move(pressed)) {
    SDL_AddEventWatch(&SdlKeyWatch::onEvent, this);
}

SdlKeyWatch::~SdlKeyWatch() {
    SDL_DelEventWatch(&SdlKeyWatch::onEvent, this);
}

int SdlKeyWatch::onEvent(void* watch, SDL_Event* event) {
    auto* self = static_cast<SdlKeyWatch*>(watch);
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && event->key.keysym.sym == self->key_ && self->pressed_) {
        self->pressed_();
    }
    // SDL ignores a watch's result, so the key press still reaches the normal input.
    return 1;
}

} // namespace engine
