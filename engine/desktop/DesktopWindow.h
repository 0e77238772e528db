#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class FrameCanvas;

// The on-screen window: shows the frame canvas, scaled down when the frame is larger than the
// monitor's usable area. Needs a real video driver (Windowed mode).
class DesktopWindow {
public:
    DesktopWindow(const std::string& title, int frameWidth, int frameHeight);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool ok() const { return texture_ != nullptr; }
    // Frame pixels per window pixel (1 when the frame fits).
    float frameScale() const { return frameScale_; }
    void present(FrameCanvas& canvas);

    // The window size for a frame on a monitor area of the given size: the frame itself when it fits
    // within 95% of it, else scaled down keeping its proportions.
    static void fitToArea(int frameWidth, int frameHeight, int areaWidth, int areaHeight, int& width, int& height);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    float frameScale_ = 1.0f;
};

} // namespace engine
