/*
 * Starts the desktop side of the engine in dependency order, hands its parts to the engine's
 * singletons and takes them out again at the end. After a successful create, the caller loops over
 * pollEvents, the director's tick and finishFrame until pollEvents returns false. Focus changes
 * and quit requests come back from the input object through closures on the host, and window
 * resizes go through resizeFrame to the director's view. Screenshots complete later through a
 * callback, so their two counters agree only once the pending completions have run.
 */
#include "engine/desktop/DesktopHost.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextMetrics.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TextureLoader.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/MixerAudioEngine.h"
#include "engine/desktop/SdlTextureLoader.h"
#include "engine/desktop/TtfTextMetrics.h"

#include <SDL.h>

#include <cmath>

namespace engine {

// Each early return destroys the half-built host, so the destructor has to cope with members that
// are still null. All returns on failure come before the first install call; from there on create
// succeeds, with or without sound.
std::unique_ptr<DesktopHost> DesktopHost::create(const Options& options, std::string& error) {
    std::unique_ptr<DesktopHost> host(new DesktopHost());
    host->sdl_ = std::make_unique<SdlSystem>(options.headless ? SdlSystem::Mode::Headless : SdlSystem::Mode::Windowed);
    if (!host->sdl_->ok()) {
        error = host->sdl_->error();
        return nullptr;
    }
    const int width = static_cast<int>(std::lround(options.frame.width));
    const int height = static_cast<int>(std::lround(options.frame.height));
    if (!options.headless) {
        host->window_ = std::make_unique<DesktopWindow>(options.title, width, height);
        if (host->window_->get() == nullptr) {
            error = std::string("no window: ") + SDL_GetError();
            return nullptr;
        }
    }
    // With a window the canvas is made on it; headless it gets a null window. The size is the
    // rounded one, the same that the view receives below.
    host->canvas_ = FrameCanvas::create(width, height, host->window_ != nullptr ? host->window_->get() : nullptr,
                                        options.softwareRenderer);
    if (host->canvas_ == nullptr) {
        error = "no frame of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    Log::info("desktop", "drawing %d x %d with SDL's %s renderer", width, height, host->canvas_->driver().c_str());
    host->fonts_ = std::make_unique<FontLibrary>();
    host->renderer_ = std::make_unique<SdlRenderer>(*host->canvas_, *host->fonts_);

    // The closures keep a plain pointer to the host. That holds because the host owns input_,
    // which owns the handlers, so they cannot outlive it.
    DesktopHost* self = host.get();
    // Until a game takes the lifecycle over, the app pauses as a phone would: no frames, no sound.
    const auto background = [self] {
        // lifecycle_ is read when the event arrives, not when the closure is made, so a
        // setLifecycle after create takes effect. Each of the two functions replaces its own
        // default only; setting one leaves the other default in force.
        if (self->lifecycle_.enterBackground) {
            self->lifecycle_.enterBackground();
            return;
        }
        Director::getInstance().stopAnimation();
        AudioEngine::current().pauseAll();
    };
    const auto foreground = [self] {
        if (self->lifecycle_.enterForeground) {
            self->lifecycle_.enterForeground();
            return;
        }
        AudioEngine::current().resumeAll();
        Director::getInstance().startAnimation();
    };
    // Only sets the flag: pollEvents still drains the queue and reports the end through its
    // result, so nothing is torn down in the middle of an event.
    const auto quit = [self] {
        self->quit_ = true;
    };
    host->input_ = std::make_unique<DesktopInput>(DesktopInput::Handlers{background, foreground, quit});
    if (host->window_ != nullptr) {
        host->input_->setWindow(host->window_->get());
    }

    // The loader makes its textures on the canvas's renderer and the metrics use the host's fonts.
    // Both borrow from the host, so the destructor uninstalls them before its members go.
    TextureLoader::install(std::make_unique<SdlTextureLoader>(host->canvas_->renderer()));
    TextMetrics::install(std::make_unique<TtfTextMetrics>(*host->fonts_));
    if (options.audio) {
        std::unique_ptr<MixerAudioEngine> audio = MixerAudioEngine::open();
        // The raw pointer is taken before ownership moves to AudioEngine below, and serves for
        // update and the missing-file lists. It stays null when the device does not open; the host
        // then runs without its own sound engine and create still succeeds.
        host->audio_ = audio.get();
        if (audio != nullptr) {
            Log::info("audio", "sound on SDL's %s driver", audio->driver().c_str());
            // Both the mixer engine and the SDL system are told, and the first call has to come
            // before the move empties audio.
            if (options.audioClosedByProcessExit) {
                audio->leaveDeviceToProcessExit();
                host->sdl_->leaveAudioToProcessExit();
            }
            AudioEngine::install(std::move(audio));
        }
    }
    Director& director = Director::getInstance();
    director.setOpenGLView(
        std::make_unique<GLView>(options.title, Size{static_cast<float>(width), static_cast<float>(height)}));
    if (host->window_ != nullptr) {
        // Touch thresholds are in inches; without a monitor's figure the view keeps its default.
        const float dpi = host->window_->frameDpi();
        if (dpi > 0) {
            director.getOpenGLView()->setDpi(dpi);
        }
        Log::info("desktop", "%.0f frame pixels per inch", static_cast<double>(director.getOpenGLView()->getDpi()));
    }
    director.setRenderer(host->renderer_.get());
    return host;
}

// The body runs before the members are destroyed, so whatever borrows the canvas, fonts or SDL is
// released here while they still exist.
DesktopHost::~DesktopHost() {
    Director& director = Director::getInstance();
    if (input_ != nullptr) {
        // The handler may hold a scene; it goes with the others below.
        input_->setWheelHandler(nullptr);
    }
    // renderer_ is set after the last early return in create, so a null one means the director was
    // never given anything by this host and is left alone.
    if (renderer_ != nullptr) {
        // Scenes and caches hold textures of this canvas; they must go while it exists.
        director.reset();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
    // Only a host that installed an engine removes it. The engine is owned by AudioEngine, so
    // audio_ must not be used after this.
    if (audio_ != nullptr) {
        AudioEngine::install(nullptr);
    }
    TextMetrics::install(nullptr);
    TextureLoader::install(nullptr);
}

// Drains the whole queue, even after a quit request, and must be called on a fully created host
// because input_ is used unchecked.
bool DesktopHost::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        input_->handle(event);
        // The input sees the event first, then the new window size is turned into frame pixels. At
        // a frame scale of 2, a 400 x 700 window asks for an 800 x 1400 frame. The window ID keeps
        // out events of other windows.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_ != nullptr &&
            event.window.windowID == SDL_GetWindowID(window_->get())) {
            resizeFrame(window_->frameFor(event.window.data1, event.window.data2));
        }
        // The tick count in the name keeps successive screenshots apart, and ignoring repeats
        // gives one picture per press however long the key is held.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
            screenshot("screenshot-" + std::to_string(SDL_GetTicks()) + ".png");
        }
    }
    return !quit_;
}

void DesktopHost::resizeFrame(Size frame) {
    GLView* view = Director::getInstance().getOpenGLView();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    // Checked after rounding, so a side of 0.4 becomes 0 and is refused like a negative one.
    if (width <= 0 || height <= 0 || width > FrameCanvas::kMaxSide || height > FrameCanvas::kMaxSide) {
        Log::warn("desktop", "a frame of %d x %d pixels is refused; it stays as it was", width, height);
        return;
    }
    const Size pixels{static_cast<float>(width), static_cast<float>(height)};
    // Both sizes hold whole numbers, so exact comparison is reliable. Events that repeat the
    // current size stop here, without touching the view or the log.
    if (view == nullptr || view->getFrameSize() == pixels) {
        return;
    }
    view->setFrameSize(pixels);
    Log::info("desktop", "frame now %d x %d: the next screen is laid out for it", width, height);
}

// The set sorts the names and merges duplicates: a name missing from two of the lists appears
// once.
std::vector<std::string> DesktopHost::missingFiles() const {
    std::set<std::string> missing = TextureCache::getInstance().getMissingFiles();
    const std::set<std::string>& sheets = SpriteFrameCache::getInstance().getMissingSheets();
    missing.insert(sheets.begin(), sheets.end());
    if (audio_ != nullptr) {
        missing.insert(audio_->missingFiles().begin(), audio_->missingFiles().end());
    }
    return {missing.begin(), missing.end()};
}

// Adds lengths without merging, so a name in two lists counts twice and the sum can exceed
// missingFiles().size(). Use it to notice a change, not as the number of distinct files.
size_t DesktopHost::missingFileCount() const {
    return TextureCache::getInstance().getMissingFiles().size() +
           SpriteFrameCache::getInstance().getMissingSheets().size() +
           (audio_ != nullptr ? audio_->missingFiles().size() : 0);
}

void DesktopHost::finishFrame() {
    canvas_->present();
    if (audio_ != nullptr) {
        audio_->update();
    }
}

// Only a leading '/' marks an absolute path: "/tmp/a.png" is used as it is, while "a.png" is
// appended directly to the writable path. The request is counted at once and the success only in
// the callback, which uses this and so needs the host alive.
void DesktopHost::screenshot(const std::string& path) {
    const std::string target =
        !path.empty() && path[0] == '/' ? path : FileUtils::getInstance().getWritablePath() + path;
    ++screenshotsAsked_;
    renderer_->captureNextFrame(target, [this](bool ok, const std::string& written) {
        if (ok) {
            ++screenshotsWritten_;
            Log::info("desktop", "screenshot written to %s", written.c_str());
        }
    });
}

// Runs the queued completions first, since they raise screenshotsWritten_; other work waiting in
// that queue runs too. With 3 asked and 2 written the result is 1.
int DesktopHost::unwrittenScreenshots() {
    MainThreadQueue::getInstance().runPending();
    return screenshotsAsked_ - screenshotsWritten_;
}

} // namespace engine
