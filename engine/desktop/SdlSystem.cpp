#include "engine/desktop/SdlSystem.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

bool startVideo(const char* driver) {
    if (driver != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        return true;
    }
    Log::warn("desktop", "video driver %s does not start: %s", driver != nullptr ? driver : "(default)",
              SDL_GetError());
    return false;
}

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

SdlSystem::SdlSystem(Mode mode) : mode_(mode) {
    // A player window is no reason to keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (mode == Mode::Headless) {
        // No one listens to a headless run, and probing for a sound card only fills the log; a
        // SDL_AUDIODRIVER the user set still wins over this hint.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        video_ = startVideo("offscreen") || startVideo("dummy");
    } else {
        video_ = startVideo(nullptr);
    }
    if (!video_) {
        error_ = std::string("SDL video does not start: ") + SDL_GetError();
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (mode == Mode::Windowed && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // SDL falls back to a driver without a screen when the display cannot be reached.
        error_ = "no display can be reached (SDL chose its " + std::string(driver) + " video driver)";
        return;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf does not start: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
}

SdlSystem::~SdlSystem() {
    if (ttf_) {
        TTF_Quit();
    }
    if (video_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (quitAll_) {
        SDL_Quit();
    }
}

bool SdlSystem::displayAvailable() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

} // namespace engine
