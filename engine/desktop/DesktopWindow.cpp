#include "engine/desktop/DesktopWindow.h"

#include "engine/core/Log.h"
#include "engine/desktop/FrameCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

void DesktopWindow::fitToArea(int frameWidth, int frameHeight, int areaWidth, int areaHeight, int& width, int& height) {
    const double room = 0.95;
    const double factor = std::min({1.0, room * areaWidth / frameWidth, room * areaHeight / frameHeight});
    width = std::max(1, static_cast<int>(std::lround(frameWidth * factor)));
    height = std::max(1, static_cast<int>(std::lround(frameHeight * factor)));
}

DesktopWindow::DesktopWindow(const std::string& title, int frameWidth, int frameHeight) {
    SDL_Rect area{0, 0, frameWidth, frameHeight};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
        Log::warn("desktop", "monitor size unknown (%s); showing the frame unscaled", SDL_GetError());
        area = {0, 0, frameWidth, frameHeight};
    }
    int width = frameWidth;
    int height = frameHeight;
    fitToArea(frameWidth, frameHeight, area.w, area.h, width, height);
    frameScale_ = static_cast<float>(frameWidth) / static_cast<float>(width);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (window_ == nullptr) {
        Log::error("desktop", "no window: %s", SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        Log::error("desktop", "no window renderer: %s", SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
    if (texture_ == nullptr) {
        Log::error("desktop", "no window texture: %s", SDL_GetError());
    }
}

DesktopWindow::~DesktopWindow() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void DesktopWindow::present(FrameCanvas& canvas) {
    if (texture_ == nullptr) {
        return;
    }
    canvas.flush();
    const SDL_Surface* frame = canvas.surface();
    SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace engine
