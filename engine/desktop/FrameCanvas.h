#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// The frame's pixels: a surface of the frame size drawn by SDL's software renderer. The same pixels
// go to the window, to screenshots and to tests, so headless output is repeatable byte for byte.
class FrameCanvas {
public:
    // A canvas of width x height pixels; check ok() (an absurd size or no memory fails).
    FrameCanvas(int width, int height);
    ~FrameCanvas();
    FrameCanvas(const FrameCanvas&) = delete;
    FrameCanvas& operator=(const FrameCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The frame itself (ARGB8888); valid after flush().
    SDL_Surface* surface() const { return surface_; }

    // Carries out the queued drawing, so surface() holds the frame.
    void flush();
    // RGBA bytes, rows from the top.
    std::vector<uint8_t> readRgba();
    // Writes the frame as a PNG; false (logged) when the file cannot be written.
    bool savePng(const std::string& path);

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace engine
