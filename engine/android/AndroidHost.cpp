#include "engine/android/AndroidHost.h"

#include "engine/android/ApkFileSource.h"
#include "engine/android/HostNatives.h"
#include "engine/android/JavaAudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextMetrics.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/GlesTextureLoader.h"
#include "engine/text/FreeTypeFonts.h"
#include "engine/text/FreeTypeTextMetrics.h"
#include "engine/text/SystemFontFolder.h"

#include <EGL/egl.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

constexpr const char* kTag = "AndroidHost";
constexpr const char* kViewName = "Android";
// Where an APK keeps the shipped files.
constexpr const char* kApkAssetRoot = "assets/";
// Of a 60 Hz frame's 16.7 ms, what re-uploading textures after a lost context may take; the
// frame's own work gets the rest.
constexpr std::chrono::milliseconds kReloadSlicePerFrame{6};

GlesTextureLoader* glesLoader() {
    // Null when the current loader is of another type, so callers have to test the result.
    return dynamic_cast<GlesTextureLoader*>(&TextureLoader::current());
}

// None marks a key the engine does not handle; keyDown() and keyUp() then return false.
KeyCode keyCodeFor(int androidKeyCode) {
    switch (androidKeyCode) {
    case AndroidHost::kAndroidBack:
        return KeyCode::Back;
    case AndroidHost::kAndroidMenu:
        return KeyCode::Menu;
    case AndroidHost::kAndroidEnter:
        return KeyCode::Enter;
    case AndroidHost::kAndroidSpace:
        return KeyCode::Space;
    default:
        return KeyCode::None;
    }
}

// Input arrives on the activity's UI thread unless the Java side queued it onto the render thread.
void onMainThread(MainThreadQueue::Task task) {
    auto& queue = MainThreadQueue::getInstance();
    // On the main thread the task has finished when this returns. Elsewhere it runs later, so
    // tasks must own the data they use.
    if (queue.isMainThread()) {
        task();
    } else {
        queue.post(std::move(task));
    }
}

// A key the game knows goes to the dispatcher on the main thread, once the game has launched; false
// for any other key, so that the activity handles it.
bool postKey(int androidKeyCode, const bool* launched, void (EventDispatcher::*press)(KeyCode)) {
    const KeyCode code = keyCodeFor(androidKeyCode);
    if (code == KeyCode::None) {
        return false;
    }
    onMainThread([launched, code, press] {
        if (*launched) {
            (Director::getInstance().getEventDispatcher().*press)(code);
        }
    });
    return true;
}

} // namespace

AndroidHost& AndroidHost::getInstance() {
    // Never deleted, so queued tasks that captured the host can still use it.
    static AndroidHost* host = new AndroidHost();
    static const ProcessState::Registration registration("AndroidHost", ResetRegistry::Level::Engine,
                                                         [] { host->reset(); });
    return *host;
}

AndroidHost::AndroidHost() : systemFontFolder_(SystemFontFolder::kAndroidFolder) {}
AndroidHost::~AndroidHost() = default;

void AndroidHost::setSystemFontFolder(std::string folder) {
    systemFontFolder_ = std::move(folder);
}

// Has to come before init(), which calls the start hook.
void AndroidHost::setAppHooks(AppHooks hooks) {
    hooks_ = std::move(hooks);
}

bool AndroidHost::init(const HostConfig& config) {
    if (config.frameWidth <= 0 || config.frameHeight <= 0 || config.filesDir.empty()) {
        Log::error(kTag, "init refused: a frame of %d x %d pixels, files folder \"%s\"", config.frameWidth,
                   config.frameHeight, config.filesDir.c_str());
        return false;
    }
    // A recreated activity calls init on its new render thread: from now on that one is the main thread.
    MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
    if (initialized_) {
        Log::info(kTag, "init again before shutdown: the calling thread is the main thread now");
        return true;
    }
    config_ = config;
    FileUtils& files = FileUtils::getInstance();
    files.setWritablePath(config.filesDir);
    installAssets();
    // Labels are laid out with the faces they are drawn with, from the first scene on.
    fonts_ = std::make_unique<FreeTypeFonts>();
    // A font the APK does not ship comes from the phone's own fonts, by the texts' language.
    fonts_->resolver().setSystemFontFolder(systemFontFolder_);
    TextMetrics::install(std::make_unique<FreeTypeTextMetrics>(*fonts_));
    // The app's Java side plays the sounds; without its audio class the game stays silent.
    if (auto audio = JavaAudioEngine::create(HostNatives::environment())) {
        AudioEngine::install(std::move(audio));
    }
    initialized_ = true;
    if (context_) {
        ensureRenderer();
    }
    if (hooks_.start) {
        hooks_.start();
    } else {
        Log::error(kTag, "no start-up hook: nothing will run");
    }
    launchWhenReady();
    return true;
}

void AndroidHost::installAssets() {
    FileUtils& files = FileUtils::getInstance();
    std::string error;
    // Without a path nothing is opened and the error text stays empty, which is why the log line
    // below picks its own words for that case.
    std::shared_ptr<ApkFileSource> apk =
        config_.apkPath.empty() ? nullptr : ApkFileSource::open(config_.apkPath, error);
    if (apk == nullptr) {
        Log::error(kTag, "%s; assets are looked for on disk", config_.apkPath.empty() ? "no APK path" : error.c_str());
        files.setFileSource(nullptr);
        return;
    }
    files.setFileSource(std::move(apk));
    // Set only together with the APK source; the fallback to disk leaves the roots alone.
    files.setResourceRoots({kApkAssetRoot});
}

void AndroidHost::surfaceCreated() {
    // GLSurfaceView calls this for a new context only: one seen before is gone with all it held.
    if (context_) {
        contextReplaced();
    }
    context_ = true;
    if (initialized_) {
        ensureRenderer();
    }
}

void AndroidHost::contextReplaced() {
    if (renderer_ == nullptr) {
        return;
    }
    renderer_->contextLost();
    if (GlesTextureLoader* loader = glesLoader()) {
        // Decoding every sheet here could keep onSurfaceCreated past the platform's patience: the
        // files decode on a worker and the frames that follow upload them, a slice each.
        loader->beginReload();
        Log::info(kTag, "GL context replaced: %zu textures to upload again", loader->liveTextureCount());
    }
}

bool AndroidHost::restoringContext() const {
    const GlesTextureLoader* loader = glesLoader();
    return rehearsing_ || (loader != nullptr && loader->reloading());
}

bool AndroidHost::continueReload() {
    GlesTextureLoader* loader = glesLoader();
    if (loader == nullptr || !loader->reloading()) {
        return false;
    }
    if (!loader->continueReload(kReloadSlicePerFrame)) {
        Log::info(kTag, "textures back in the new GL context");
        rehearsing_ = true;
    }
    // Half-uploaded scenes are not shown: the bars' black until every texture is back. The frame
    // that finishes the upload is black too, so that the scene's frame has all of its own budget.
    clearToBlack();
    return true;
}

bool AndroidHost::continueRehearsal() {
    if (!rehearsing_) {
        return false;
    }
    Director& director = Director::getInstance();
    GLView* view = director.getOpenGLView();
    if (renderer_ == nullptr || view == nullptr) {
        rehearsing_ = false;
        return false;
    }
    // The scene as it stands, not ticked: its first real frame still shows all of its time.
    director.visitScene();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (renderer_->rehearse(director.getDrawList(), *view, kReloadSlicePerFrame)) {
        rehearsing_ = false;
        Log::info(kTag, "the new GL context is ready to draw the scene");
    }
    return true;
}

void AndroidHost::clearToBlack() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void AndroidHost::ensureRenderer() {
    if (renderer_ != nullptr) {
        return;
    }
    renderer_ = std::make_unique<GlesRenderer>(fonts_.get());
    // Found through EGL: GLES libraries need not export extension calls.
    renderer_->setProgramBinaryCalls(
        {reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(eglGetProcAddress("glGetProgramBinaryOES")),
         reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(eglGetProcAddress("glProgramBinaryOES"))});
    TextureLoader::install(std::make_unique<GlesTextureLoader>());
    Director::getInstance().setRenderer(renderer_.get());
}

void AndroidHost::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::warn(kTag, "surface of %d x %d pixels ignored", width, height);
        return;
    }
    // A surface that comes back on a kept context is announced by this call alone.
    context_ = true;
    surface_ = true;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    if (initialized_) {
        ensureRenderer();
    }
    if (GLView* view = Director::getInstance().getOpenGLView(); view != nullptr && launched_) {
        view->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    }
    launchWhenReady();
}

void AndroidHost::launchWhenReady() {
    if (!initialized_ || launched_ || surfaceWidth_ <= 0 || surfaceHeight_ <= 0) {
        return;
    }
    ensureRenderer();
    launch();
}

void AndroidHost::launch() {
    Director& director = Director::getInstance();
    // The activity's frame size is a guess (bars and cut-outs come later); the surface is the truth.
    const Size frame{static_cast<float>(surfaceWidth_), static_cast<float>(surfaceHeight_)};
    if (director.getOpenGLView() == nullptr) {
        director.setOpenGLView(std::make_unique<GLView>(kViewName, frame));
    } else {
        director.getOpenGLView()->setFrameSize(frame);
    }
    director.getOpenGLView()->setDpi(config_.dpi);
    launched_ = true;
    Application* app = Application::getInstance();
    if (app == nullptr) {
        Log::error(kTag, "no application delegate to launch");
        return;
    }
    app->applicationDidFinishLaunching();
}

void AndroidHost::surfaceLost() {
    surface_ = false;
}

bool AndroidHost::drawFrame() {
    if (!launched_ || paused_ || !surface_) {
        return false;
    }
    Director& director = Director::getInstance();
    if (!director.isAnimating()) {
        return false;
    }
    if (continueReload() || continueRehearsal()) {
        return true;
    }
    director.mainLoop();
    return true;
}

void AndroidHost::touches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    // The points are copied, as the caller's vector may be gone when a queued task runs. Launch
    // state and view are checked inside the task for the same reason: a shutdown can come in
    // between.
    onMainThread([this, phase, points] {
        GLView* view = Director::getInstance().getOpenGLView();
        if (!launched_ || view == nullptr) {
            return;
        }
        EventDispatcher& input = Director::getInstance().getEventDispatcher();
        for (const TouchPoint& point : points) {
            // Event positions arrive in window pixels, while the dispatcher works in design units.
            // A cancelled touch needs just its id.
            const Vec2 design = view->windowToDesign(point.pixels);
            switch (phase) {
            case TouchPhase::Began:
                input.touchDown(point.id, design);
                break;
            case TouchPhase::Moved:
                input.touchMove(point.id, design);
                break;
            case TouchPhase::Ended:
                input.touchUp(point.id, design);
                break;
            case TouchPhase::Cancelled:
                input.touchCancel(point.id);
                break;
            }
        }
    });
}

bool AndroidHost::keyDown(int androidKeyCode) {
    return postKey(androidKeyCode, &launched_, &EventDispatcher::keyDown);
}

bool AndroidHost::keyUp(int androidKeyCode) {
    return postKey(androidKeyCode, &launched_, &EventDispatcher::keyUp);
}

void AndroidHost::pause() {
    // Repeated calls are ignored, so the application hears of each pause once.
    if (paused_) {
        return;
    }
    paused_ = true;
    // Before the launch only the flag changes; drawFrame() then stays idle after the launch until
    // resume() is called.
    if (Application* app = Application::getInstance(); launched_ && app != nullptr) {
        app->applicationDidEnterBackground();
    }
}

void AndroidHost::resume() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    if (Application* app = Application::getInstance(); launched_ && app != nullptr) {
        app->applicationWillEnterForeground();
    }
}

void AndroidHost::trimMemory() {
    // Posted, so that it runs inside a frame, with the context current.
    MainThreadQueue::getInstance().post([this] {
        if (!initialized_) {
            return;
        }
        TextureCache::getInstance().removeUnusedTextures();
        if (renderer_ != nullptr) {
            renderer_->trimMemory();
        }
        Log::info(kTag, "memory trimmed: %zu textures alive", liveTextureCount());
    });
}

size_t AndroidHost::liveTextureCount() const {
    const GlesTextureLoader* loader = glesLoader();
    return loader != nullptr ? loader->liveTextureCount() : 0;
}

size_t AndroidHost::shutdown() {
    if (!initialized_) {
        return 0;
    }
    Director& director = Director::getInstance();
    // From onDestroy the render thread may have let go of the context (or be gone): GL objects
    // then die with their context and must not be deleted here.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        Log::info(kTag, "shutdown without a current GL context: GL objects are forgotten");
        if (renderer_ != nullptr) {
            renderer_->contextLost();
        }
        if (GlesTextureLoader* loader = glesLoader()) {
            loader->forgetAll();
        }
    }
    director.end();
    if (hooks_.end) {
        hooks_.end();
    }
    // The scene graph goes before the caches that hold what it drew with.
    director.reset();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    const size_t leftAlive = liveTextureCount();
    if (leftAlive > 0) {
        Log::error(kTag, "%zu textures outlived the shutdown", leftAlive);
    }
    director.setRenderer(nullptr);
    renderer_.reset();
    TextMetrics::install(nullptr);
    fonts_.reset();
    TextureLoader::install(nullptr);
    AudioEngine::current().end();
    AudioEngine::install(nullptr);
    FileUtils::getInstance().reset();
    forgetLifecycle();
    return leftAlive;
}

void AndroidHost::reset() {
    Director::getInstance().setRenderer(nullptr);
    renderer_.reset();
    if (fonts_ != nullptr) {
        TextMetrics::install(nullptr);
        fonts_.reset();
    }
    hooks_ = AppHooks{};
    systemFontFolder_ = SystemFontFolder::kAndroidFolder;
    forgetLifecycle();
}

void AndroidHost::forgetLifecycle() {
    config_ = HostConfig{};
    initialized_ = false;
    launched_ = false;
    paused_ = false;
    surface_ = false;
    context_ = false;
    rehearsing_ = false;
    surfaceWidth_ = 0;
    surfaceHeight_ = 0;
}

} // namespace engine
