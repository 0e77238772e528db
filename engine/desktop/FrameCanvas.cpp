/*
 * Keeps the frame in a texture that stays the renderer's current target, so drawing lands there
 * without further set-up. create() tries renderers in turn, from the given or hidden window down
 * to a software one, and gives up with null. Reading, writing and presenting each switch the
 * target for a moment and then put one back, which is the rule new code here has to follow.
 * resize() swaps the texture under the same renderer, so a target pointer fetched earlier is stale
 * afterwards.
 */
#include "engine/desktop/FrameCanvas.h"

#include "engine/core/Log.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles/PngCodec.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

// A hidden OpenGL window for drawing without a display; null when the video driver has no OpenGL.
SDL_Window* hiddenGlWindow(int width, int height) {
    // SDL reports no driver until its video subsystem is up, so a canvas created before that gets
    // no hidden window and ends up in software.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") != 0) {
        return nullptr;
    }
    return SDL_CreateWindow("canvas", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
}

// The index is a position in SDL's own driver list, which differs between builds, so it is
// searched by name. The -1 for "not found" must not reach SDL_CreateRenderer, where it means "pick
// a driver yourself".
int openglDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

std::unique_ptr<FrameCanvas> FrameCanvas::create(int width, int height, SDL_Window* window, bool software) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::error("desktop", "no canvas of %d x %d pixels", width, height);
        return nullptr;
    }
    // Owned from the start, so each early return below releases through the destructor whatever
    // has been made so far.
    std::unique_ptr<FrameCanvas> canvas(new FrameCanvas(width, height));
    if (window == nullptr && !software) {
        canvas->ownWindow_ = hiddenGlWindow(width, height);
        window = canvas->ownWindow_;
    }
    canvas->window_ = window;
    if (window != nullptr) {
        const int opengl = openglDriverIndex();
        // SDL reads this hint while it creates a renderer, so it has to come first. Choosing a
        // driver by index otherwise leaves batching off by default.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (opengl >= 0) {
            canvas->renderer_ = SDL_CreateRenderer(window, opengl, SDL_RENDERER_TARGETTEXTURE);
        }
        // A caller's window accepts whichever driver SDL picks. The hidden window does not:
        // without OpenGL it is given up below in favour of the software renderer.
        if (canvas->renderer_ == nullptr && canvas->ownWindow_ == nullptr) {
            canvas->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (canvas->renderer_ == nullptr && canvas->ownWindow_ != nullptr) {
        Log::info("desktop", "no OpenGL for the headless canvas (%s); drawing in software", SDL_GetError());
        // Clearing both pointers matters: the software branch below runs only when window_ is
        // null, and the destructor would otherwise destroy the window a second time.
        SDL_DestroyWindow(canvas->ownWindow_);
        canvas->ownWindow_ = nullptr;
        canvas->window_ = nullptr;
    }
    if (canvas->renderer_ == nullptr && canvas->window_ == nullptr) {
        // Drawing goes into the target texture; this surface only gives the renderer a home.
        canvas->anchor_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        canvas->renderer_ = canvas->anchor_ != nullptr ? SDL_CreateSoftwareRenderer(canvas->anchor_) : nullptr;
    }
    if (canvas->renderer_ == nullptr) {
        Log::error("desktop", "no renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(canvas->renderer_, &info);
    canvas->driver_ = info.name != nullptr ? info.name : "unknown";
    canvas->target_ =
        SDL_CreateTexture(canvas->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    // The target is left selected here, and this is what sends the caller's first draws into the
    // frame.
    if (canvas->target_ == nullptr || SDL_SetRenderTarget(canvas->renderer_, canvas->target_) != 0) {
        Log::error("desktop", "no frame target on %s: %s", canvas->driver_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(canvas->renderer_, SDL_BLENDMODE_BLEND);
    return canvas;
}

bool FrameCanvas::resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::error("desktop", "no canvas of %d x %d pixels", width, height);
        return false;
    }
    // The new texture is made before anything of the old frame is touched, so a failure leaves the
    // canvas at its former size and still usable.
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target == nullptr) {
        Log::error("desktop", "no frame target of %d x %d on %s: %s", width, height, driver_.c_str(), SDL_GetError());
        return false;
    }
    // The renderer moves to the new texture before the old one is destroyed. A fresh target has
    // undefined contents, hence the clear; the draw colour stays opaque black afterwards.
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_DestroyTexture(target_);
    target_ = target;
    // The upload texture has the old frame's size. It is dropped here and made again at the new
    // size by the next writeArgb().
    if (upload_ != nullptr) {
        SDL_DestroyTexture(upload_);
        upload_ = nullptr;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Textures belong to the renderer, and the renderer draws to the window or surface, so they go in
// that order. A window passed to create() stays with the caller; only ownWindow_ is destroyed.
FrameCanvas::~FrameCanvas() {
    if (upload_ != nullptr) {
        SDL_DestroyTexture(upload_);
    }
    if (target_ != nullptr) {
        SDL_DestroyTexture(target_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (ownWindow_ != nullptr) {
        SDL_DestroyWindow(ownWindow_);
    }
    if (anchor_ != nullptr) {
        SDL_FreeSurface(anchor_);
    }
}

// The rows come back tightly packed, so pixel (x + i, y + j) is at index j * w + i. A failed read
// is logged and still returns a vector of w * h elements, so callers cannot tell it from the size.
std::vector<uint32_t> FrameCanvas::readArgb(int x, int y, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    const SDL_Rect area{x, y, w, h};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
        Log::error("desktop", "cannot read the frame: %s", SDL_GetError());
    }
    SDL_SetRenderTarget(renderer_, previous);
    return pixels;
}

// The region must lie inside the frame and pixels must hold at least w * h values, since SDL reads
// h rows of w * 4 bytes from it. The streaming texture is made at the first call and kept for
// later ones.
void FrameCanvas::writeArgb(int x, int y, int w, int h, const std::vector<uint32_t>& pixels) {
    if (upload_ == nullptr) {
        upload_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (upload_ == nullptr) {
            Log::error("desktop", "no upload texture: %s", SDL_GetError());
            return;
        }
        // Without blending the copy replaces the frame's pixels, alpha included; a translucent
        // pixel would otherwise mix with what is already there.
        SDL_SetTextureBlendMode(upload_, SDL_BLENDMODE_NONE);
    }
    const SDL_Rect area{x, y, w, h};
    SDL_UpdateTexture(upload_, &area, pixels.data(), w * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    // A clip rectangle still set on the target would cut the copy short.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, upload_, &area, &area);
    SDL_SetRenderTarget(renderer_, previous);
}

std::vector<uint8_t> FrameCanvas::readRgba() {
    const std::vector<uint32_t> argb = readArgb(0, 0, width_, height_);
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        // Shifting the 32-bit value gives the same bytes on any byte order: 0x80112233 becomes 11
        // 22 33 80, with alpha moved from the top to the end.
        rgba[i * 4] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    return rgba;
}

bool FrameCanvas::savePng(const std::string& path) {
    // Screenshots are looked at and compared, never shipped: speed over size.
    return PngCodec::write(path, width_, height_, readRgba(), PngCodec::Compression::Fast);
}

void FrameCanvas::finish() {
    // Reading a pixel back is the one wait SDL's renderer API offers.
    readArgb(0, 0, 1, 1);
}

void FrameCanvas::present() {
    if (ownWindow_ != nullptr) {
        // Nothing shows the hidden window, so nothing ever waits for its frames, and Mesa's software
        // rasteriser queues them without bound (hundreds of MB over a few thousand frames). Waiting
        // for each frame keeps one in flight.
        finish();
        return;
    }
    // A software canvas has no window, and there is nothing to show or to wait for.
    if (window_ == nullptr) {
        return;
    }
    // A null target selects the window itself. Its whole area is cleared first because the picture
    // may not cover it, and the uncovered rest forms the black bars.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect shown = DesktopWindow::letterbox(width_, height_, outputWidth, outputHeight);
    SDL_RenderCopy(renderer_, target_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
    // Back to the frame, or the next frame's draws would go straight to the window.
    SDL_SetRenderTarget(renderer_, target_);
}

} // namespace engine
