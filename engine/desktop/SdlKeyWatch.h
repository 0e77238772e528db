#pragma once

#include <functional>

union SDL_Event;

namespace engine {

// A desktop shortcut: calls back when the key goes down (not on repeats), on the thread that polls
// SDL's events, beside the normal input. Removed when the object goes.
class SdlKeyWatch {
public:
    SdlKeyWatch(int sdlKey, std::function<void()> pressed);
    ~SdlKeyWatch();
    SdlKeyWatch(const SdlKeyWatch&) = delete;
    SdlKeyWatch& operator=(const SdlKeyWatch&) = delete;

private:
    static int onEvent(void* watch, SDL_Event* event);

    int key_;
    std::function<void()> pressed_;
};

} // namespace engine
