#pragma once

#include <string>

namespace engine {

// SDL and SDL_ttf for the lifetime of the player. Headless mode picks SDL's offscreen
// (else dummy) video driver, so no display is needed, and the dummy audio driver unless
// SDL_AUDIODRIVER names another; audio starts separately (MixerAudioEngine).
class SdlSystem {
public:
    enum class Mode { Windowed, Headless };

    explicit SdlSystem(Mode mode);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    // False, with the reason in error(), when SDL could not start.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Mode mode() const { return mode_; }

    // The audio device stays open for the process's exit to close (MixerAudioEngine::
    // leaveDeviceToProcessExit): the end quits video, fonts and images but not SDL as a whole.
    void leaveAudioToProcessExit() { quitAll_ = false; }

    // A display is reachable: $DISPLAY or $WAYLAND_DISPLAY is set.
    static bool displayAvailable();

private:
    Mode mode_;
    std::string error_;
    bool video_ = false;
    bool ttf_ = false;
    bool quitAll_ = true;
};

} // namespace engine
