#pragma once

#include "engine/core/Size.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/FrameCanvas.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/desktop/SdlSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DesktopWindow;
class MixerAudioEngine;

// Everything the engine needs on a desktop, installed into the engine for the host's lifetime: the
// director's view (frame size, named after the title), the renderer, the texture loader, the text
// metrics and the audio engine. A window shows the frame unless the host is headless.
//
// Destroying the host ends the running scene, empties the texture and sprite-frame caches and puts
// the headless defaults back, so no texture, font or sound outlives SDL.
class DesktopHost {
public:
    struct Options {
        std::string title = "Game";
        Size frame{720, 1280};
        bool headless = false;
        bool audio = true;
        // Headless only: SDL's software renderer instead of OpenGL.
        bool softwareRenderer = false;
        // The process ends with the host: its exit closes the audio device, without waiting for it.
        bool audioClosedByProcessExit = false;
    };
    struct Lifecycle {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
    };

    // Null, with the reason in error, when SDL or the frame cannot start.
    static std::unique_ptr<DesktopHost> create(const Options& options, std::string& error);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    bool headless() const { return window_ == nullptr; }
    FrameCanvas& canvas() { return *canvas_; }
    SdlRenderer& renderer() { return *renderer_; }
    FontLibrary& fonts() { return *fonts_; }
    DesktopInput& input() { return *input_; }

    // What a focus change does; the defaults stop and restart the frame loop and pause the audio.
    void setLifecycle(Lifecycle lifecycle) { lifecycle_ = std::move(lifecycle); }

    // Hands pending SDL events to the input, and a resized window's size to the frame; false once the
    // player should end.
    bool pollEvents();
    // The frame becomes that many pixels, as when the window is resized: the running scene keeps its
    // layout and shows whole between bars, the next one built is laid out for the new frame, and the
    // canvas follows what is shown. An absurd size is logged and changes nothing.
    void resizeFrame(Size frame);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // After a tick: shows the frame in the window and reports ended sounds.
    void finishFrame();
    // Writes the next frame to path (relative paths go to the writable directory) and logs where.
    void screenshot(const std::string& path);
    // Screenshots asked for that are not on disk: failed ones and those whose frame never came. Takes
    // the completions already posted, so call it before the director's queue is cleared.
    int unwrittenScreenshots();
    // Pictures, sprite sheets and sounds the game asked for and did not find, in name order.
    std::vector<std::string> missingFiles() const;
    // The three lists' lengths added up, without building the list: it changes whenever a file joins.
    size_t missingFileCount() const;

private:
    DesktopHost() = default;

    // Declared in the order they must start; they stop in reverse.
    std::unique_ptr<SdlSystem> sdl_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<FrameCanvas> canvas_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<DesktopInput> input_;
    MixerAudioEngine* audio_ = nullptr;
    Lifecycle lifecycle_;
    bool quit_ = false;
    int screenshotsAsked_ = 0;
    int screenshotsWritten_ = 0;
};

} // namespace engine
