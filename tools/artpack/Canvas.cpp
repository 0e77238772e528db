/*
 * Draws anti-aliased shapes into a 32-bit SDL surface, and copies, crops, turns and saves the
 * result. The shape methods only supply a bounding box, a signed distance and a colour to
 * fillShape, which turns the distance at each pixel centre into a coverage and passes it to blend.
 * Pictures are put together with draw, which blends, or copy, which replaces pixels with their
 * alpha. Alpha stays straight throughout, so savePng only has to reorder the bytes.
 */
#include "artpack/Canvas.h"

#include "engine/gles/PngCodec.h"

#include <cmath>
#include <stdexcept>

namespace artpack {

namespace {

// The difference is taken as an int, so falling values work too: from 200 to 100 at 0.25 gives
// 175. The amount is clamped, which lets gradients run past their ends.
uint8_t lerpByte(uint8_t from, uint8_t to, float amount) {
    return static_cast<uint8_t>(std::lround(from + (to - from) * std::clamp(amount, 0.0f, 1.0f)));
}

float segmentDistance(Point p, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // t is the nearest point's place along the segment, held between the two ends. From (0, 0) to
    // (10, 0), the point (13, 4) gives 1.3, clamped to 1, and a distance of 5. A segment of no
    // length uses t = 0 and measures to a.
    const float t =
        lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const float ex = p.x - (a.x + t * dx);
    const float ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

Rgba mix(Rgba from, Rgba to, float amount) {
    return {lerpByte(from.r, to.r, amount), lerpByte(from.g, to.g, amount), lerpByte(from.b, to.b, amount),
            lerpByte(from.a, to.a, amount)};
}

Rgba withAlpha(Rgba colour, uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
    // The exception keeps a canvas without a surface from ever existing, so the other methods use
    // surface_ without a check.
    if (!surface_) {
        throw std::runtime_error(std::string("cannot create a picture surface: ") + SDL_GetError());
    }
    SDL_FillRect(surface_.get(), nullptr, 0);
}

uint32_t* Canvas::row(int y) const {
    // The step to a row is counted in bytes, since the pitch may be larger than four times the
    // width. Neither this nor pixel checks its range; callers must stay inside the picture.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch);
}

Rgba Canvas::pixel(int x, int y) const {
    const uint32_t value = row(y)[x];
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value),
            static_cast<uint8_t>(value >> 24)};
}

void Canvas::blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const float sourceAlpha = colour.a / 255.0f * std::min(coverage, 1.0f);
    if (sourceAlpha <= 0.0f) {
        return;
    }
    uint32_t& target = row(y)[x];
    // An opaque source at full coverage replaces the pixel, whatever was below.
    if (sourceAlpha >= 1.0f) {
        target = 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b;
        return;
    }
    // Source-over for straight alpha: the colours are weighted by their alphas and divided by the
    // resulting alpha. A channel of 200 at 0.5 over an opaque 100 gives 150; over a transparent
    // pixel it stays 200 with alpha 128, so edges do not darken. outAlpha cannot be 0 here, as
    // sourceAlpha is above 0.
    const float underAlpha = (target >> 24) / 255.0f;
    const float underWeight = underAlpha * (1.0f - sourceAlpha);
    const float outAlpha = sourceAlpha + underWeight;
    const auto channel = [&](uint8_t source, int shift) {
        const float below = static_cast<float>((target >> shift) & 0xFF);
        return static_cast<uint32_t>(std::lround((source * sourceAlpha + below * underWeight) / outAlpha)) << shift;
    };
    target = static_cast<uint32_t>(std::lround(outAlpha * 255.0f)) << 24 | channel(colour.r, 16) |
             channel(colour.g, 8) | channel(colour.b, 0);
}

float roundRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
    // Half the shorter side is the largest radius that fits, so a larger one gives a pill shape.
    radius = std::min({radius, w / 2, h / 2});
    // The rectangle is folded onto one quarter and shrunk by the radius, which is taken off again
    // at the end. For 100 x 60 with radius 10 the centre gives -40 and -20, so -20 - 10 = -30, its
    // distance to the top edge; the corner point gives about 4.1, outside the rounding.
    const float qx = std::abs(px - (x + w / 2)) - (w / 2 - radius);
    const float qy = std::abs(py - (y + h / 2)) - (h / 2 - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    const float outside = std::sqrt(ox * ox + oy * oy);
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Measures in units of the radii and scales back by the smaller one. Both radii must be non-zero,
// as they divide.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    const float nx = (px - cx) / rx;
    const float ny = (py - cy) / ry;
    return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba colour) {
    fillRoundRect(x, y, w, h, radius, colour, colour);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
    fillShape(
        x, y, x + w, y + h, [&](float px, float py) { return roundRectDistance(px, py, x, y, w, h, radius); },
        [&](float, float py) { return mix(top, bottom, (py - y) / std::max(h, 1.0f)); });
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba colour) {
    fillShape(
        x, y, x + w, y + h,
        [&](float px, float py) {
            const float d = roundRectDistance(px, py, x, y, w, h, radius);
            // Keeps a band just inside the outline. With thickness 3, d = -1 gives -1 and is
            // filled, while d = -5 gives 2 and d = 1 gives 1, both left empty.
            return std::max(d, -d - thickness);
        },
        [&](float, float) { return colour; });
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba colour) {
    fillShape(
        cx - rx, cy - ry, cx + rx, cy + ry, [&](float px, float py) { return ellipseDistance(px, py, cx, cy, rx, ry); },
        [&](float, float) { return colour; });
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, float thickness, Rgba colour) {
    fillShape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [&](float px, float py) {
            // Since the distance is scaled by the smaller radius, the band of a long ellipse is
            // wider at the ends of its longer axis; on a circle it is even.
            const float d = ellipseDistance(px, py, cx, cy, rx, ry);
            return std::max(d, -d - thickness);
        },
        [&](float, float) { return colour; });
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba colour) {
    if (points.size() < 3) {
        return;
    }
    float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const auto distance = [&](float px, float py) {
        float nearest = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            nearest = std::min(nearest, segmentDistance({px, py}, a, b));
            // Counts the edges that a ray to the right of the point crosses; an odd count means
            // inside. The first test also rules out level edges, so the division never meets b.y
            // == a.y.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    };
    fillShape(left, top, right, bottom, distance, [&](float, float) { return colour; });
}

void Canvas::drawLine(Point from, Point to, float thickness, Rgba colour) {
    const float half = thickness / 2;
    // The box grows by half the thickness so that the round ends fit; equal end points give a dot.
    fillShape(
        std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
        std::max(from.y, to.y) + half,
        [&](float px, float py) {
            return segmentDistance({px, py}, from, to) - half;
        },
        [&](float, float) { return colour; });
}

void Canvas::draw(const Canvas& picture, int x, int y) {
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            blend(x + px, y + py, picture.pixel(px, py), 1.0f);
        }
    }
}

void Canvas::copy(const Canvas& picture, int x, int y) {
    SDL_Rect target{x, y, picture.width(), picture.height()};
    // Without this mode SDL would blend by alpha instead of carrying the alpha over. The mode is
    // set on the source surface and stays set there.
    SDL_SetSurfaceBlendMode(picture.surface(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(picture.surface(), nullptr, surface_.get(), &target);
}

Canvas Canvas::cropped(int x, int y, int w, int h) const {
    Canvas piece(w, h);
    SDL_Rect source{x, y, w, h};
    SDL_SetSurfaceBlendMode(surface_.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface_.get(), &source, piece.surface(), nullptr);
    return piece;
}

Canvas Canvas::turnedClockwise() const {
    Canvas turned(height_, width_);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* from = row(y);
        for (int x = 0; x < width_; ++x) {
            // Pixel (x, y) moves to (height - 1 - y, x). In a picture 3 wide and 2 high, the
            // bottom-left pixel (0, 1) lands at (0, 0) of the 2 x 3 result.
            turned.row(x)[height_ - 1 - y] = from[x];
        }
    }
    return turned;
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* pixels = row(y);
        for (int x = 0; x < width_; ++x) {
            const uint32_t argb = pixels[x];
            // The surface holds ARGB words, while the writer gets bytes in the order red, green,
            // blue, alpha, without any row padding.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                     static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
        }
    }
    return engine::PngCodec::write(path, width_, height_, rgba);
}

} // namespace artpack
