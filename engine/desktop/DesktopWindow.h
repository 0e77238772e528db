#pragma once

#include "engine/core/Size.h"

#include <SDL_rect.h>

#include <string>

struct SDL_Window;

namespace engine {

// The on-screen window, sized to the frame or scaled down to fit the monitor's usable area. The frame
// canvas draws through its renderer and presents into it. The player may resize it: the frame then
// follows the window (DesktopHost): the running screen shows whole and undistorted, centred between
// black bars (letterbox), and the next one is laid out for the window.
class DesktopWindow {
public:
    DesktopWindow(const std::string& title, int frameWidth, int frameHeight);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* get() const { return window_; }
    // Frame pixels per window pixel (1 when the frame fits).
    float frameScale() const { return frameScale_; }
    // The frame for a window of that size, at the frame scale it opened with.
    Size frameFor(int windowWidth, int windowHeight) const;
    // Frame pixels per inch of the monitor the window is on: its diagonal dots per inch times the frame
    // scale. 0 when SDL cannot tell.
    float frameDpi() const;

    // The window size for a frame on a monitor area: the frame itself when it fits within 95% of the
    // area, else scaled down keeping its proportions.
    static void fitToArea(int frameWidth, int frameHeight, int areaWidth, int areaHeight, int& width, int& height);
    // Where the frame shows in a window of that size: the largest rectangle of the frame's aspect that
    // fits, centred.
    static SDL_Rect letterbox(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

private:
    SDL_Window* window_ = nullptr;
    float frameScale_ = 1.0f;
};

} // namespace engine
