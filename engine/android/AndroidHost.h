#pragma once

#include "engine/core/Vec2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FreeTypeFonts;
class GlesRenderer;

// What the app's activity tells the engine at start, in its own units: pixels, dots per inch, the
// app's private files folder, the installed APK and the device's language tag ("ja-JP", "zh-Hant-TW").
struct HostConfig {
    int frameWidth = 0;
    int frameHeight = 0;
    float dpi = 0.0f;
    std::string filesDir;
    std::string apkPath;
    std::string languageTag;
};

// The engine on a phone, driven by the activity's render thread as GLSurfaceView calls it:
//
//   init           files folder, APK assets, language, the fonts' text metrics; runs the app's
//                  start-up hook (the delegate). Its thread becomes the main thread, every time.
//   surfaceCreated a new GL context is current; any but the first replaces a lost one, and every
//                  live texture is uploaded again, then the scene rehearsed unseen (black frames)
//   surfaceChanged a surface of that size is there (a new one, or the old one resized)
//   launch         once init has run and the first surface size is known, whatever the order,
//                  laid out for that size; after a later size the running scene shows whole,
//                  letterboxed, and the next one is laid out for the new size (GLView)
//   drawFrame      one tick of the frame loop, drawn with OpenGL ES 2
//   pause, resume  the delegate's background and foreground, once per change
//   trimMemory     drops what can be rebuilt (unused textures, the drawn text lines), at the next frame
//   shutdown       ends the scene and frees every texture; without a current context the GL
//                  objects are forgotten, not deleted. Puts the engine's headless defaults back.
//
// Touches and keys may come from any thread; off the main thread they wait for the next frame.
// The host knows nothing of the game: the app's JNI entry names its start-up and end through hooks.
class AndroidHost {
public:
    struct AppHooks {
        // Creates the application delegate (the native start-up hook).
        std::function<void()> start;
        // Destroys it again at shutdown.
        std::function<void()> end;
    };
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    struct TouchPoint {
        int id = 0;
        // Surface pixels, y down from the top-left.
        Vec2 pixels;
    };

    // Android's key codes for the keys the engine knows.
    static constexpr int kAndroidBack = 4;
    static constexpr int kAndroidMenu = 82;
    static constexpr int kAndroidEnter = 66;
    static constexpr int kAndroidSpace = 62;

    static AndroidHost& getInstance();

    void setAppHooks(AppHooks hooks);
    // Where the phone's installed fonts are (Android's /system/fonts unless a test says otherwise);
    // taken at the next init.
    void setSystemFontFolder(std::string folder);

    // False (logged) for a frame without pixels or an empty files folder; a second init before
    // shutdown only takes the new frame size. An APK that cannot be opened is logged and the assets
    // are then looked for on disk, so the game still starts (without its art).
    bool init(const HostConfig& config);
    void surfaceCreated();
    void surfaceChanged(int width, int height);
    // The surface is going: nothing is drawn until the next surfaceChanged. The context may stay (a
    // kept one comes back with surfaceChanged alone) or go (a new one comes with surfaceCreated).
    void surfaceLost();
    // True when a frame was ticked and drawn.
    bool drawFrame();
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points);
    // True when the key means something to the engine (the activity then does not handle it).
    bool keyDown(int androidKeyCode);
    bool keyUp(int androidKeyCode);
    void pause();
    void resume();
    void trimMemory();
    // The number of GL textures still alive afterwards (0 unless something leaked one; logged).
    size_t shutdown();

    const std::string& languageTag() const { return config_.languageTag; }
    bool isInitialized() const { return initialized_; }
    bool isLaunched() const { return launched_; }
    bool isPaused() const { return paused_; }
    bool hasSurface() const { return surface_; }
    GlesRenderer* renderer() const { return renderer_.get(); }
    // The fonts of text layout and drawing; null before init.
    FreeTypeFonts* fonts() const { return fonts_.get(); }
    // Textures made by the installed GL loader that are alive now.
    size_t liveTextureCount() const;
    // A lost context still coming back (its textures, then what the scene draws with): frames show
    // black until it is whole again.
    bool restoringContext() const;

    ~AndroidHost();

private:
    AndroidHost();
    void launchWhenReady();
    void launch();
    void ensureRenderer();
    void contextReplaced();
    // A slice of the re-upload after a lost context; true when this frame was spent on it.
    bool continueReload();
    // Then the scene drawn unseen, a part per frame, until the new context has built what it draws
    // with; true when this frame was spent on it.
    bool continueRehearsal();
    void clearToBlack() const;
    void installAssets();
    void reset();
    // Forgets the last launch: its configuration and the surface and context it knew.
    void forgetLifecycle();

    AppHooks hooks_;
    HostConfig config_;
    std::string systemFontFolder_;
    std::unique_ptr<FreeTypeFonts> fonts_;
    std::unique_ptr<GlesRenderer> renderer_;
    bool initialized_ = false;
    bool launched_ = false;
    bool paused_ = false;
    bool surface_ = false;
    // A GL context has been current since init or the last shutdown (so the next one replaces it).
    bool context_ = false;
    // The textures of a new context are back; the frames until its first whole one rehearse the scene.
    bool rehearsing_ = false;
    // The last real surface size, 0 x 0 before the first.
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
};

} // namespace engine
