/*
 * Opens a resizable window that fits the monitor and converts between its pixels and the frame's.
 * The constructor fixes the frame scale from the opening size, and frameFor and frameDpi keep
 * using it however the window is resized. The two static functions are pure arithmetic and need no
 * window.
 */
#include "engine/desktop/DesktopWindow.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// The cap of 1.0 means a frame is never enlarged. A 720 x 1280 frame on a 1920 x 1040 area is
// limited by height: 0.95 * 1040 / 1280 = 0.772, giving 556 x 988. The frame's sides are divisors
// and must be positive.
void DesktopWindow::fitToArea(int frameWidth, int frameHeight, int areaWidth, int areaHeight, int& width, int& height) {
    const double room = 0.95;
    const double factor = std::min({1.0, room * areaWidth / frameWidth, room * areaHeight / frameHeight});
    width = std::max(1, static_cast<int>(std::lround(frameWidth * factor)));
    height = std::max(1, static_cast<int>(std::lround(frameHeight * factor)));
}

// The tighter direction sets the scale. A 720 x 1280 frame in a 1000 x 1000 window gets 0.78125,
// so it shows as 563 x 1000 at x = 218.
SDL_Rect DesktopWindow::letterbox(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    // Without a usable size there is no aspect to keep: the result is the whole window, with
    // negative sides raised to 0.
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return {0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    }
    const double scale =
        std::min(static_cast<double>(windowWidth) / frameWidth, static_cast<double>(windowHeight) / frameHeight);
    const int width = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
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
    // Smooth scaling of the frame into a smaller window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // On failure window_ stays null and the object still exists, so the creator must check get().
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        Log::error("desktop", "no window: %s", SDL_GetError());
    }
}

DesktopWindow::~DesktopWindow() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

Size DesktopWindow::frameFor(int windowWidth, int windowHeight) const {
    return {std::round(static_cast<float>(windowWidth) * frameScale_),
            std::round(static_cast<float>(windowHeight) * frameScale_)};
}

// A monitor with 96 dots per inch and a frame scale of 1.25 gives 120.
float DesktopWindow::frameDpi() const {
    float diagonal = 0;
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : -1;
    // The negated comparison also rejects NaN.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) {
        return 0;
    }
    return diagonal * frameScale_;
}

} // namespace engine
