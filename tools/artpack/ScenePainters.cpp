#include "artpack/Painters.h"
#include "artpack/Palette.h"

#include <cmath>

namespace artpack {

// Full-screen backdrops: a warm gradient with soft dots; words only when given (the splash).
void paintBackground(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {255, 233, 199, 255});
    const Rgba top = lighter(colour, 0.35f);
    const Rgba bottom = darker(colour, 0.08f);
    // The constant distance of -1 puts every point inside the shape, so the whole canvas is filled
    // and only the height decides the colour.
    canvas.fillShape(
        0, 0, w, h, [](float, float) { return -1.0f; }, [&](float, float py) { return mix(top, bottom, py / h); });
    const float pitch = 96;
    // Both loops run up to one pitch past the edge, so dots that shifted rows or the border cut in
    // half are still drawn. Odd rows start 48 pixels further right.
    for (int row = 0; row * pitch < h + pitch; ++row) {
        for (int column = 0; column * pitch < w + pitch; ++column) {
            const float x = column * pitch + (row % 2 == 0 ? 0 : pitch / 2);
            canvas.fillEllipse(x, row * pitch, 14, 14, {255, 255, 255, 70});
        }
    }
    if (picture.textGiven) {
        canvas.fillRoundRect(w * 0.12f, h * 0.36f, w * 0.76f, h * 0.16f, 40, {255, 255, 255, 200});
        text.draw(canvas, picture.text, w * 0.16f, h * 0.37f, w * 0.68f, h * 0.1f, {231, 111, 81, 255}, 200, kWhite, 3);
        text.draw(canvas, "placeholder art", w * 0.2f, h * 0.465f, w * 0.6f, h * 0.035f, kInk);
    }
}

// The finish effect: sun rays fading outwards from the centre, transparent between them.
void paintEffect(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {255, 224, 102, 255});
    const float radius = std::min(w, h) / 2;
    const int rays = 16;
    const float period = 2 * static_cast<float>(M_PI) / rays;
    canvas.fillShape(
        0, 0, w, h,
        [&](float px, float py) {
            const float dx = px - w / 2;
            const float dy = py - h / 2;
            const float r = std::hypot(dx, dy);
            // Adding pi moves the angle from -pi..pi to 0..2 pi; fmod would otherwise give
            // negative remainders and break the rays on one half.
            const float angle = std::atan2(dy, dx) + static_cast<float>(M_PI);
            const float local = std::abs(std::fmod(angle, period) - period / 2);
            // A ray covers 0.24 of a period on each side of its middle. Multiplying by r turns the
            // angle into pixels along the arc, so edges stay equally sharp at any radius; the
            // maximum cuts the rays off at the circle.
            return std::max((local - period * 0.24f) * r, r - radius);
        },
        [&](float px, float py) {
            const float r = std::hypot(px - w / 2, py - h / 2) / radius;
            // The clamp matters because pow of a negative base with exponent 1.2 is not a number.
            // Halfway out the alpha is 220 * 0.5^1.2, about 95.
            return withAlpha(mix(kWhite, colour, r), static_cast<uint8_t>(220 * std::pow(std::max(0.0f, 1 - r), 1.2f)));
        });
    canvas.fillEllipse(w / 2, h / 2, radius * 0.25f, radius * 0.25f, {255, 255, 240, 160});
}

// One-colour files: every pixel exactly the colour, alpha included.
void paintSolid(const Picture& picture, Canvas& canvas, TextPainter&) {
    const Rgba colour = colourOr(picture, kWhite);
    const uint32_t value = static_cast<uint32_t>(colour.a) << 24 | colour.r << 16 | colour.g << 8 | colour.b;
    // SDL_FillRect overwrites instead of blending, which is what keeps a partly transparent colour
    // exact.
    SDL_FillRect(canvas.surface(), nullptr, value);
}

// Character maps: the text's characters in equal cells, left to right, one size for all of them.
void paintDigits(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const int cells = static_cast<int>(picture.text.size());
    if (cells == 0) {
        return;
    }
    const int cellW = canvas.width() / cells;
    const int cellH = canvas.height();
    const Rgba colour = colourOr(picture, kWhite);
    // The outline is the fill's opposite, so dark digits read on light panels and light ones on dark.
    const bool dark = colour.r + colour.g + colour.b < 3 * 128;
    const Rgba outline = dark ? kWhite : Rgba{90, 58, 34, 255};
    const int outlineWidth = cellH >= 26 ? 2 : 1;
    const int size = text.fittedSize("0", cellW, cellH, 200, outlineWidth);
    for (int i = 0; i < cells; ++i) {
        Canvas cell(cellW, cellH);
        text.draw(cell, std::string(1, picture.text[i]), 0, 0, cellW, cellH, colour, size, outline, outlineWidth);
        canvas.copy(cell, i * cellW, 0);
    }
}

} // namespace artpack
