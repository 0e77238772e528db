#include "engine/desktop/FrameCanvas.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

// Larger frames than this are a typo on the command line, not a device.
constexpr int MAX_SIDE = 8192;

} // namespace

FrameCanvas::FrameCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        Log::error("desktop", "no canvas of %d x %d pixels", width, height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        Log::error("desktop", "no canvas surface: %s", SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        Log::error("desktop", "no software renderer: %s", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

FrameCanvas::~FrameCanvas() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

void FrameCanvas::flush() {
    SDL_RenderFlush(renderer_);
}

std::vector<uint8_t> FrameCanvas::readRgba() {
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    flush();
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4);
    return rgba;
}

bool FrameCanvas::savePng(const std::string& path) {
    flush();
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::error("desktop", "cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
