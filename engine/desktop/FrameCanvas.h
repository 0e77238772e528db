#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The frame's pixels: a render target of the frame size that every draw goes into. The same pixels
// go to the window, to screenshots and to tests.
//
// With a window the canvas uses the window's renderer (OpenGL where available). Headless it uses
// OpenGL on a hidden window of SDL's offscreen driver (Mesa's software rasteriser on a machine without
// a GPU) and falls back to SDL's software renderer; either gives the same bytes for the same frame
// on one machine.
class FrameCanvas {
public:
    // Larger frames than this are a typo on the command line, not a device.
    static constexpr int kMaxSide = 8192;

    // Null (logged) for an absurd size or when no renderer starts. window may be null (headless);
    // software skips OpenGL for a headless canvas.
    static std::unique_ptr<FrameCanvas> create(int width, int height, SDL_Window* window, bool software = false);
    ~FrameCanvas();
    FrameCanvas(const FrameCanvas&) = delete;
    FrameCanvas& operator=(const FrameCanvas&) = delete;

    // A new, cleared frame target of that size (the window's picture changed size); false (logged), with
    // the old one kept, for an absurd size or when the renderer cannot make it.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The frame's render target; drawing goes here unless a renderer picks another target.
    SDL_Texture* target() const { return target_; }
    // The SDL render driver in use ("opengl", "software", ...).
    const std::string& driver() const { return driver_; }

    // ARGB8888 pixels of a region of the frame (rows from the top), and writing them back.
    std::vector<uint32_t> readArgb(int x, int y, int w, int h);
    void writeArgb(int x, int y, int w, int h, const std::vector<uint32_t>& pixels);
    // RGBA bytes of the whole frame, rows from the top.
    std::vector<uint8_t> readRgba();
    // Writes the frame as a PNG; false (logged) when the file cannot be written.
    bool savePng(const std::string& path);
    // Waits until every queued draw has reached the pixels (a GPU works behind the caller's back).
    void finish();
    // Shows the frame in the window, scaled to fit it undistorted between black bars; a headless
    // OpenGL canvas waits for the frame instead.
    void present();

private:
    FrameCanvas(int width, int height) : width_(width), height_(height) {}

    int width_;
    int height_;
    SDL_Window* ownWindow_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* upload_ = nullptr;
    SDL_Surface* anchor_ = nullptr;
    std::string driver_;
};

} // namespace engine
