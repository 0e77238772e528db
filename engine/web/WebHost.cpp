/*
 * Runs the game inside a browser page, from start-up through frames and page events. run sets the
 * folders, starts mounting the saves and gives control back to the browser; savesLoaded goes on
 * from there, building fonts, context, renderer and input, then calling the start hook, launching
 * the application and registering the frame callback. After that the browser calls in: animation
 * frames drive the director, while resize, visibility and context events update the size and the
 * flags that frame checks first.
 */
#include "engine/web/WebHost.h"

#include "engine/core/Application.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TextMetrics.h"
#include "engine/core/TextureLoader.h"
#include "engine/core/UserDefault.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/GlesTextureLoader.h"
#include "engine/text/FreeTypeFonts.h"
#include "engine/text/FreeTypeTextMetrics.h"
#include "engine/web/WebAudioEngine.h"
#include "engine/web/WebInput.h"
#include "engine/web/WebSaves.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <thread>

namespace engine {
namespace {

constexpr const char* kTag = "WebHost";
constexpr const char* kViewName = "Web";
// CSS pixels per inch, as browsers define them.
constexpr float kCssDpi = 96.0f;

// Null when the installed loader is of another kind; contextRestored then reloads no textures.
GlesTextureLoader* glesLoader() {
    return dynamic_cast<GlesTextureLoader*>(&TextureLoader::current());
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    WebHost::getInstance().visibilityChanged(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    WebHost::getInstance().resized();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    WebHost::getInstance().contextLost();
    // Handled: the browser may then restore the context.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    WebHost::getInstance().contextRestored();
    return EM_TRUE;
}

void onAnimationFrame() {
    WebHost::getInstance().frame();
}

} // namespace

WebHost& WebHost::getInstance() {
    // Never deleted, because the page's callbacks can reach the host at any time.
    static WebHost* host = new WebHost();
    return *host;
}

WebHost::WebHost() = default;
WebHost::~WebHost() = default;

void WebHost::run(const WebHostConfig& config, AppHooks hooks) {
    // Kept in members because savesLoaded and the handlers read them after run's stack is gone.
    config_ = config;
    hooks_ = std::move(hooks);
    MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoots(config_.resourceRoots);
    files.setWritablePath(config_.savesDir);
    // The saves come from IndexedDB before anything reads them; savesLoaded continues.
    WebSaves::mount(config_.savesDir);
    // Unwinds the stack without ending the program: nothing placed after it would run, but the
    // heap and the globals stay for the later callbacks.
    emscripten_exit_with_live_runtime();
}

void WebHost::savesLoaded(bool ok) {
    if (!ok) {
        Log::error(kTag, "the saves could not be read from IndexedDB; the game starts without them");
    }
    UserDefault::getInstance().setFileLayer(&WebSaves::fileLayer());
    fonts_ = std::make_unique<FreeTypeFonts>();
    TextMetrics::install(std::make_unique<FreeTypeTextMetrics>(*fonts_));
    // Start-up ends here without a context: no handlers, no start hook and no main loop. With one,
    // it is current from here on, as GL calls need it to be.
    if (!createContext()) {
        return;
    }
    renderer_ = std::make_unique<GlesRenderer>(fonts_.get());
    TextureLoader::install(std::make_unique<GlesTextureLoader>());
    Director::getInstance().setRenderer(renderer_.get());

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_webglcontextlost_callback(config_.canvas.c_str(), nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(config_.canvas.c_str(), nullptr, EM_FALSE, onContextRestored);
    WebInput::install(config_.canvas);
    // Called directly, without waiting for a resize event, because launch sizes its view from the
    // result.
    resized();
    if (std::unique_ptr<WebAudioEngine> audio = WebAudioEngine::create()) {
        AudioEngine::install(std::move(audio));
    }

    // The hook comes before launch, which needs an Application instance to exist.
    if (hooks_.start) {
        hooks_.start();
    } else {
        Log::error(kTag, "no start-up hook: nothing will run");
    }
    launch();
    // Zero frames per second: on requestAnimationFrame, at the display's own rate.
    emscripten_set_main_loop(onAnimationFrame, 0, EM_FALSE);
}

bool WebHost::createContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    // Clipping nodes draw their masks into the stencil buffer.
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // Version 1.0 asks for WebGL 1, which corresponds to OpenGL ES 2.0.
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(config_.canvas.c_str(), &attributes);
    // Failure codes are zero or negative, so only a value above zero is a handle.
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::error(kTag, "no WebGL context on %s (%d): nothing can be drawn", config_.canvas.c_str(),
                   static_cast<int>(context));
        contextOk_ = false;
        return false;
    }
    context_ = static_cast<int>(context);
    contextOk_ = true;
    return true;
}

void WebHost::launch() {
    Director& director = Director::getInstance();
    // A view that exists already is kept and only gets its dpi set.
    if (director.getOpenGLView() == nullptr) {
        director.setOpenGLView(std::make_unique<GLView>(
            kViewName, Size{static_cast<float>(frameWidth_), static_cast<float>(frameHeight_)}));
    }
    // At a device pixel ratio of 2 this gives 96 * 2 = 192.
    director.getOpenGLView()->setDpi(kCssDpi * static_cast<float>(emscripten_get_device_pixel_ratio()));
    Application* app = Application::getInstance();
    if (app == nullptr) {
        Log::error(kTag, "no application delegate to launch");
        return;
    }
    launched_ = true;
    app->applicationDidFinishLaunching();
}

void WebHost::frame() {
    // The browser goes on calling while one of these holds; the frame is then skipped and the game
    // stands still.
    if (!launched_ || paused_ || !contextOk_) {
        return;
    }
    Director& director = Director::getInstance();
    if (director.isAnimating()) {
        director.mainLoop();
    }
}

void WebHost::resized() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(config_.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A canvas of 412 x 915 CSS pixels at a ratio of 2.625 comes to 1081.5 x 2401.875 and rounds
    // to 1082 x 2402.
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width <= 0 || height <= 0) {
        Log::warn(kTag, "canvas of %d x %d pixels ignored", width, height);
        return;
    }
    // Assigning a canvas its size clears it even when the numbers are the same, so an unchanged
    // size stops here.
    if (width == frameWidth_ && height == frameHeight_) {
        return;
    }
    frameWidth_ = width;
    frameHeight_ = height;
    emscripten_set_canvas_element_size(config_.canvas.c_str(), width, height);
    if (GLView* view = Director::getInstance().getOpenGLView()) {
        view->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    }
}

void WebHost::visibilityChanged(bool hidden) {
    if (hidden == paused_) {
        return;
    }
    // Recorded even before launch, so that frame honours it; only the calls to the application
    // below depend on launch.
    paused_ = hidden;
    Application* app = Application::getInstance();
    if (!launched_ || app == nullptr) {
        return;
    }
    if (hidden) {
        // Comes before the sync, so that files the application writes here are stored as well.
        app->applicationDidEnterBackground();
        // A hidden page may be discarded without another event.
        WebSaves::sync();
    } else {
        app->applicationWillEnterForeground();
    }
}

void WebHost::contextLost() {
    Log::warn(kTag, "the WebGL context was lost: nothing is drawn until it comes back");
    contextOk_ = false;
    if (renderer_ != nullptr) {
        renderer_->contextLost();
    }
}

void WebHost::contextRestored() {
    // The browser restores the same context object, empty: everything GL made before is made again.
    if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::error(kTag, "the restored WebGL context cannot be made current: nothing can be drawn");
        return;
    }
    contextOk_ = true;
    // Runs again after the call made at the loss, now with the restored context current and before
    // the textures are uploaded.
    if (renderer_ != nullptr) {
        renderer_->contextLost();
    }
    if (GlesTextureLoader* loader = glesLoader()) {
        // Counted before the reload, so that the log shows how many textures did not come back.
        const size_t total = loader->liveTextureCount();
        const size_t reloaded = loader->reloadAfterContextLoss();
        Log::info(kTag, "WebGL context restored: %zu of %zu textures uploaded again", reloaded, total);
    }
}

} // namespace engine
