#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace artpack {

// Straight (not premultiplied) 8-bit colour.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
};

// `amount` 0 keeps `from`, 1 gives `to`; alpha is mixed too.
Rgba mix(Rgba from, Rgba to, float amount);
Rgba withAlpha(Rgba colour, uint8_t alpha);

struct Point {
    float x = 0;
    float y = 0;
};

// A 32-bit ARGB picture that starts fully transparent. Every fill is anti-aliased and blended
// source-over, so shapes drawn on a transparent canvas keep clean edges.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba pixel(int x, int y) const;
    SDL_Surface* surface() const { return surface_.get(); }

    // Blends `colour` with its alpha scaled by `coverage` (0..1) over one pixel; outside pixels are ignored.
    void blend(int x, int y, Rgba colour, float coverage);

    // Fills every pixel of the box whose centre has `distance(x, y)` <= 0, with a one-pixel soft edge.
    // `colourAt(x, y)` gives the colour, so gradients need no extra pass.
    template <typename Distance, typename ColourAt>
    void fillShape(float left, float top, float right, float bottom, Distance distance, ColourAt colourAt) {
        const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
        const int x1 = std::min(width_, static_cast<int>(std::ceil(right)) + 1);
        const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)) + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
                if (coverage > 0.0f) {
                    blend(x, y, colourAt(px, py), coverage);
                }
            }
        }
    }

    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba colour);
    // Top to bottom gradient.
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
    void strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba colour);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    void strokeEllipse(float cx, float cy, float rx, float ry, float thickness, Rgba colour);
    // Even-odd filled polygon.
    void fillPolygon(const std::vector<Point>& points, Rgba colour);
    // A round-capped line.
    void drawLine(Point from, Point to, float thickness, Rgba colour);

    // Blends `picture` with its top-left corner at (x, y).
    void draw(const Canvas& picture, int x, int y);
    // Copies `picture` unblended, pixel for pixel, with its top-left corner at (x, y).
    void copy(const Canvas& picture, int x, int y);
    // The pixels of the box at (x, y), w x h.
    Canvas cropped(int x, int y, int w, int h) const;
    // The picture turned 90 degrees clockwise: its left column becomes the top row.
    Canvas turnedClockwise() const;

    bool savePng(const std::string& path) const;

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };

    uint32_t* row(int y) const;

    int width_;
    int height_;
    std::unique_ptr<SDL_Surface, SurfaceFree> surface_;
};

// Signed distance from (px, py) to a rounded rectangle: negative inside.
float roundRectDistance(float px, float py, float x, float y, float w, float h, float radius);
// Approximate signed distance to an ellipse, exact for circles.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry);

} // namespace artpack
