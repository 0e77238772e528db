#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FreeTypeFonts;
class GlesRenderer;

// What the page tells the engine at start: where the shipped files and the saves are, and the
// browser's language tag ("en-US").
struct WebHostConfig {
    std::vector<std::string> resourceRoots;
    std::string savesDir;
    std::string languageTag;
    // The canvas the game draws on, as a CSS selector.
    std::string canvas = "#canvas";
};

// The engine in a browser page, the Android host's contract on emscripten's html5 API:
//
//   start          mounts the saves (IndexedDB), then: fonts, the WebGL context on the canvas, the
//                  app's start-up hook, the frame loop on requestAnimationFrame
//   frames         one tick of the frame loop per animation frame while the page is visible
//   input          mouse and touch (several fingers) as touches, Escape as back, Enter and space
//   lifecycle      visibilitychange as background and foreground; a lost WebGL context stops drawing
//                  and a restored one uploads every live texture again
//   canvas size    the canvas's CSS size times devicePixelRatio, followed on every resize
//   sound          Web Audio (WebAudioEngine), heard from the player's first tap, click or key
//
// The page has one thread: everything runs on it.
class WebHost {
public:
    struct AppHooks {
        // Creates the application delegate (the start-up hook); runs once the saves are loaded.
        std::function<void()> start;
    };

    static WebHost& getInstance();

    // Does not return: the browser's event loop runs the game from here on.
    void run(const WebHostConfig& config, AppHooks hooks);

    // The browser's part, from its callbacks.
    void savesLoaded(bool ok);
    void frame();
    void resized();
    void visibilityChanged(bool hidden);
    void contextLost();
    void contextRestored();

    const std::string& languageTag() const { return config_.languageTag; }
    bool isLaunched() const { return launched_; }
    bool isPaused() const { return paused_; }
    FreeTypeFonts* fonts() const { return fonts_.get(); }

private:
    WebHost();
    ~WebHost();
    bool createContext();
    void launch();
    void installInput();

    WebHostConfig config_;
    AppHooks hooks_;
    std::unique_ptr<FreeTypeFonts> fonts_;
    std::unique_ptr<GlesRenderer> renderer_;
    int context_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool launched_ = false;
    bool paused_ = false;
    bool contextOk_ = false;
};

} // namespace engine
