/*
 * Paints box layers, cloths, toppings, shop thumbnails and the board backdrop out of simple filled
 * shapes. Each painter takes its size from the canvas it is given and places most things as
 * fractions of it, so paintThumb can call the box, cloth and topping painters on a smaller canvas.
 * Colours follow from the picture's index or description, and its part selects the layer or
 * variant. Later shapes cover earlier ones, so the order of the calls is the layering: rims before
 * fills, labels last.
 */
#include "artpack/Painters.h"
#include "artpack/Palette.h"

#include <cmath>
#include <vector>

namespace artpack {

namespace {

// Where the 512 x 512 board lies inside a 580 x 660 box picture (the box is anchored middle-bottom
// at y 100 and the board spans y 199..711): 34 px from either side, 49 px from the top.
struct BoxGeometry {
    float innerX, innerY, innerW, innerH, radius;
};

BoxGeometry boxGeometry(float w, float h) {
    // The pixel measures become fractions of the picture, so the layout holds at other sizes. At
    // 580 x 660 this gives 34, 49, 512, 512 and a radius of 40.6; at half that size the opening is
    // 256 wide and starts at 17.
    return {w * 34 / 580, h * 49 / 660, w * 512 / 580, h * 512 / 660, w * 0.07f};
}

Rgba gingham(Rgba colour, float px, float py, float period) {
    // Two sets of stripes cross, each covering the first half of a period. With period 40, (10,
    // 10) lies in both and gets the strongest colour, (30, 10) lies in one and gets the middle
    // tone, and (30, 30) gets the pale base. Coordinates must not be negative, as fmod would then
    // return negative values that all count as stripe.
    const bool across = std::fmod(px, period) < period / 2;
    const bool down = std::fmod(py, period) < period / 2;
    const Rgba base = lighter(colour, 0.82f);
    return across && down ? lighter(colour, 0.1f) : across || down ? lighter(colour, 0.5f) : base;
}

void paintLabel(Canvas& canvas, TextPainter& text, const std::string& label, float cx, float cy, float w, float h,
                Rgba colour) {
    canvas.fillRoundRect(cx - w / 2, cy - h / 2, w, h, h / 2, {255, 255, 255, 215});
    // The text box is a third of the height in from each rounded end: a label of 140 x 32 leaves
    // about 119 x 28 for the words.
    text.draw(canvas, label, cx - w / 2 + h / 3, cy - h / 2 + 2, w - h / 1.5f, h - 4, darker(colour, 0.45f));
}

std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int spikes) {
    std::vector<Point> points;
    for (int i = 0; i < 2 * spikes; ++i) {
        // Points alternate between the outer and inner radius, starting straight up, since y grows
        // downwards. Five spikes give ten points, 36 degrees apart.
        const float angle = static_cast<float>(M_PI) * i / spikes - static_cast<float>(M_PI) / 2;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

std::vector<Point> heartPoints(float cx, float cy, float sx, float sy) {
    std::vector<Point> points;
    for (int i = 0; i < 64; ++i) {
        const float t = 2 * static_cast<float>(M_PI) * i / 64;
        // A heart curve with x from -16 to 16 and y down to -17 at the tip. Dividing by 17 keeps
        // it within sx and sy of the centre, and subtracting y turns it upright on a canvas whose
        // y grows downwards.
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        points.push_back({cx + x * sx / 17, cy - y * sy / 17});
    }
    return points;
}

} // namespace

// Box layers by part: "base" the floor, "side" the front wall drawn over the pieces (open in the
// middle), "back" the back wall behind them, "cover" the closed lid.
void paintBox(const Picture& picture, Canvas& canvas, TextPainter& text) {
    // The size comes from the canvas and not from the picture, so the drawing fills whatever
    // surface it is given.
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = boxColour(picture.index);
    const BoxGeometry g = boxGeometry(w, h);
    const std::string label = "BOX " + twoDigitText(picture.index);
    if (picture.part == "base") {
        canvas.fillRoundRect(0, 0, w, h, g.radius, lighter(colour, 0.1f), darker(colour, 0.15f));
        // The floor panel reaches 8 px past the board on each side, so no gap shows around the
        // pieces.
        canvas.fillRoundRect(g.innerX - 8, g.innerY - 8, g.innerW + 16, g.innerH + 16, g.radius * 0.5f,
                             lighter(colour, 0.6f), lighter(colour, 0.45f));
    } else if (picture.part == "side") {
        const float margin = 6;
        canvas.fillShape(
            0, 0, w, h,
            [&](float px, float py) {
                const float outer = roundRectDistance(px, py, 0, 0, w, h, g.radius);
                const float inner = roundRectDistance(px, py, g.innerX - margin, g.innerY - margin,
                                                      g.innerW + 2 * margin, g.innerH + 2 * margin, g.radius * 0.4f);
                // Taking the larger of outer and the negated inner distance cuts the opening out
                // of the wall. A point 50 px deep in the opening gives 50 and stays empty; one in
                // the wall with outer -10 and inner 12 gives -10 and is filled.
                return std::max(outer, -inner);
            },
            [&](float, float py) { return mix(lighter(colour, 0.05f), darker(colour, 0.2f), py / h); });
        // The outline is 3 px larger than the opening on each side and its stroke runs inwards by
        // 3, so the rim lies on the wall and ends where the opening starts.
        canvas.strokeRoundRect(g.innerX - margin - 3, g.innerY - margin - 3, g.innerW + 2 * margin + 6,
                               g.innerH + 2 * margin + 6, g.radius * 0.45f, 3, lighter(colour, 0.45f));
        // The height of wall left under the opening. At 660 high it is 660 - 567 = 93, which
        // leaves room for a label 46.5 high; 30 px or less gets none.
        const float band = h - (g.innerY + g.innerH + margin);
        if (band > 30) {
            paintLabel(canvas, text, label, w / 2, h - band / 2, std::min(w * 0.4f, 220.0f), band * 0.5f, colour);
        }
    } else if (picture.part == "back") {
        const Rgba wall = darker(colour, 0.3f);
        // The wall ends 12% of the way down the board area, about 110 px at full size, and the
        // rest of the picture stays transparent.
        canvas.fillRoundRect(0, 0, w, g.innerY + g.innerH * 0.12f, g.radius, wall, darker(colour, 0.45f));
        canvas.fillRoundRect(g.innerX - 8, g.innerY - 8, g.innerW + 16, g.innerH * 0.05f + 8, g.radius * 0.3f,
                             {0, 0, 0, 60});
    } else {
        // Reached for "cover" and for any other part name.
        canvas.fillRoundRect(0, 0, w, h, g.radius, lighter(colour, 0.2f), darker(colour, 0.05f));
        // The inset is 3% of the width on all four sides, which is why the height also loses a
        // share of the width.
        canvas.strokeRoundRect(w * 0.03f, w * 0.03f, w * 0.94f, h - w * 0.06f, g.radius * 0.8f, std::max(2.0f, w / 90),
                               lighter(colour, 0.55f));
        const Rgba ribbon{255, 246, 230, 235};
        // The two bands cross near the middle, and the ellipses after them form a bow over the
        // crossing, with its knot drawn last.
        canvas.fillRoundRect(w * 0.45f, 0, w * 0.1f, h, 0, ribbon);
        canvas.fillRoundRect(0, h * 0.45f, w, h * 0.09f, 0, ribbon);
        canvas.fillEllipse(w / 2 - w * 0.08f, h / 2, w * 0.09f, h * 0.06f, lighter(colour, 0.7f));
        canvas.fillEllipse(w / 2 + w * 0.08f, h / 2, w * 0.09f, h * 0.06f, lighter(colour, 0.7f));
        canvas.fillEllipse(w / 2, h / 2, w * 0.045f, w * 0.045f, ribbon);
        // Lids 200 px high or less go without the label.
        if (h > 200) {
            paintLabel(canvas, text, label, w / 2, h * 0.8f, std::min(w * 0.4f, 220.0f), h * 0.07f, colour);
        }
    }
}

// Cloths: a gingham table cloth in the cloth's colour with its index at the lower edge.
void paintCloth(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = clothColour(picture.index);
    // One check is a fourteenth of the width, but at least 12 px, so the pattern stays visible on
    // small cloths.
    const float period = std::max(12.0f, w / 14);
    const float radius = std::min(w, h) * 0.04f;
    canvas.fillShape(
        0, 0, w, h, [&](float px, float py) { return roundRectDistance(px, py, 0, 0, w, h, radius); },
        [&](float px, float py) { return gingham(colour, px, py, period); });
    canvas.strokeRoundRect(0, 0, w, h, radius, std::max(2.0f, w / 110), darker(colour, 0.2f));
    if (h > 200) {
        // In the bottom-left corner: the box covers the middle and the banner ad the bottom's middle.
        paintLabel(canvas, text, "CLOTH " + twoDigitText(picture.index), 90, h - 40, 140, 32, colour);
    }
}

// The cloth knotted over the closed box: a gingham bundle with two ears on top.
void paintFinishCloth(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = clothColour(picture.index);
    const float period = w / 14;
    // The top 12% is kept free for the ears.
    const float top = h * 0.12f;
    const auto distance = [&](float px, float py) {
        const float body = roundRectDistance(px, py, 0, top, w, h - top, w * 0.08f);
        const float left = ellipseDistance(px, py, w * 0.4f, top, w * 0.1f, top * 0.95f);
        const float right = ellipseDistance(px, py, w * 0.6f, top, w * 0.1f, top * 0.95f);
        // The smallest of the distances joins the three shapes into one, so the pattern runs
        // across them without seams. The ears are centred on the bundle's top edge: their lower
        // halves vanish in it, and their upper halves reach 95% of the free space.
        return std::min({body, left, right});
    };
    canvas.fillShape(0, 0, w, h, distance, [&](float px, float py) { return gingham(colour, px, py, period); });
    canvas.fillEllipse(w / 2, top + h * 0.03f, w * 0.06f, h * 0.05f, darker(colour, 0.1f));
    paintLabel(canvas, text, "CLOTH " + twoDigitText(picture.index), w / 2, h * 0.6f, 220, 40, colour);
}

// Toppings: one shape and colour per topping, filling its footprint.
void paintTopping(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const int index = picture.index;
    Rgba colour = toppingColour(index);
    // The variant changes the colour and keeps the shape. It is set before the rim is derived, so
    // the rim follows it.
    if (picture.part == "variant1") {
        colour = {55, 71, 79, 255};
    }
    const Rgba rim = darker(colour, 0.3f);
    const float cx = w / 2;
    const float cy = h / 2;
    // Seven shapes repeat over the indices: 0 and 7 are both stars, told apart by toppingColour
    // and, when large enough, the printed number.
    switch (index % 7) {
    case 0:
        // The star sits 3% low because its lower points reach only about 0.81 of the radius: with
        // 0.47 it spans from 0.44 above the middle to 0.41 below. The larger rim goes first and
        // shows as a border around the fill.
        canvas.fillPolygon(starPoints(cx, cy + h * 0.03f, std::min(w, h) * 0.47f, std::min(w, h) * 0.22f, 5), rim);
        canvas.fillPolygon(starPoints(cx, cy + h * 0.03f, std::min(w, h) * 0.41f, std::min(w, h) * 0.18f, 5), colour);
        break;
    case 1:
        canvas.fillPolygon(heartPoints(cx, cy, w * 0.46f, h * 0.46f), rim);
        canvas.fillPolygon(heartPoints(cx, cy, w * 0.4f, h * 0.4f), colour);
        break;
    case 2: // a sausage with cuts across
        canvas.fillRoundRect(6, h * 0.2f, w - 12, h * 0.6f, h * 0.3f, rim);
        // The fill is inset by 4 px on every side and its radius shrinks by the same amount, which
        // keeps the rim even around the ends.
        canvas.fillRoundRect(10, h * 0.2f + 4, w - 20, h * 0.6f - 8, h * 0.3f - 4, lighter(colour, 0.15f), colour);
        for (int i = 1; i < 4; ++i) {
            const float x = w * i / 4;
            canvas.drawLine({x - h * 0.07f, h * 0.33f}, {x + h * 0.07f, h * 0.67f}, std::max(2.0f, h / 30),
                            darker(colour, 0.25f));
        }
        break;
    case 3: // a leaf with its vein
        canvas.fillEllipse(cx, cy, w * 0.42f, h * 0.47f, rim);
        canvas.fillEllipse(cx, cy, w * 0.38f, h * 0.44f, colour);
        canvas.drawLine({cx, h * 0.1f}, {cx, h * 0.9f}, 4, lighter(colour, 0.4f));
        for (int i = 1; i < 4; ++i) {
            // The side veins branch off at 38%, 56% and 74% of the height and rise outwards.
            const float y = h * (0.2f + 0.18f * i);
            canvas.drawLine({cx, y}, {cx - w * 0.25f, y - h * 0.1f}, 3, lighter(colour, 0.4f));
            canvas.drawLine({cx, y}, {cx + w * 0.25f, y - h * 0.1f}, 3, lighter(colour, 0.4f));
        }
        break;
    case 4: // a flower
        for (int i = 0; i < 6; ++i) {
            // Six petals, 60 degrees apart. Each draws its own rim and fill, so a later petal's
            // rim lies over its neighbour; the centre comes last and covers the inner ends.
            const float angle = static_cast<float>(M_PI) * i / 3;
            const float r = std::min(w, h) * 0.27f;
            canvas.fillEllipse(cx + r * std::cos(angle), cy + r * std::sin(angle), r * 0.78f, r * 0.78f, rim);
            canvas.fillEllipse(cx + r * std::cos(angle), cy + r * std::sin(angle), r * 0.7f, r * 0.7f, colour);
        }
        canvas.fillEllipse(cx, cy, std::min(w, h) * 0.17f, std::min(w, h) * 0.17f, {255, 200, 60, 255});
        break;
    // The braces are needed because dots is initialised in this case, and C++ does not allow a
    // jump to a later label past it within the same scope.
    case 5: { // sprinkles on a round bed
        canvas.fillEllipse(cx, cy, w * 0.45f, h * 0.45f, rim);
        canvas.fillEllipse(cx, cy, w * 0.41f, h * 0.41f, colour);
        const Rgba dots = picture.part == "variant1" ? Rgba{120, 200, 90, 255} : Rgba{255, 236, 150, 255};
        for (int i = 0; i < 9; ++i) {
            // Steps of 2.4 radians, close to the golden angle, keep the dots from lining up. The
            // square root spaces them evenly by area: the first lies at 0.24 of the spread and the
            // ninth at 0.97.
            const float angle = 2.4f * i;
            const float r = std::min(w, h) * 0.3f * std::sqrt((i + 0.5f) / 9);
            canvas.fillEllipse(cx + r * std::cos(angle), cy + r * std::sin(angle), 4, 3, dots);
        }
        break;
    }
    default: // two cherries
        // Mirrors one cherry to both sides; the stalks meet at the top middle, and each is drawn
        // before its fruit so that its lower end is hidden.
        for (const float side : {-1.0f, 1.0f}) {
            const float x = cx + side * w * 0.2f;
            canvas.drawLine({x, cy}, {cx, h * 0.1f}, 4, {90, 140, 60, 255});
            canvas.fillEllipse(x, cy + h * 0.12f, std::min(w * 0.2f, h * 0.36f), h * 0.34f, rim);
            canvas.fillEllipse(x, cy + h * 0.12f, std::min(w * 0.2f, h * 0.36f) - 3, h * 0.34f - 3, colour);
            canvas.fillEllipse(x - w * 0.05f, cy, w * 0.04f, h * 0.06f, {255, 255, 255, 140});
        }
        break;
    }
    // The number sits at fixed pixel offsets from the bottom-right corner, so toppings under 100
    // px on either side leave it out.
    if (w >= 100 && h >= 100) {
        text.draw(canvas, "T" + std::to_string(index), w - 34, h - 22, 30, 18, darker(colour, 0.5f), 16, kWhite, 1);
    }
}

// Shop thumbnails: the item in small on a light tile.
void paintThumb(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    canvas.fillRoundRect(0, 0, w, h, w * 0.15f, {255, 253, 247, 255});
    canvas.strokeRoundRect(0, 0, w, h, w * 0.15f, 2, {201, 162, 126, 255});
    Picture item = picture;
    // The item takes 76% of the tile each way: a 200 px tile holds a 152 px item with 24 px around
    // it.
    item.width = static_cast<int>(w * 0.76f);
    item.height = static_cast<int>(h * 0.76f);
    Canvas small(item.width, item.height);
    if (picture.part == "box") {
        // A box is shown by its closed lid, since the thumbnail's own part name "box" only selects
        // the painter.
        item.part = "cover";
        paintBox(item, small, text);
    } else if (picture.part == "cloth") {
        paintCloth(item, small, text);
    } else {
        paintTopping(item, small, text);
    }
    // Blending, not copying, lets the tile show through where the item is transparent.
    canvas.draw(small, static_cast<int>((w - item.width) / 2), static_cast<int>((h - item.height) / 2));
}

// The board backdrop: a tray with the 16 cells at the 128 pitch.
void paintBoard(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {246, 215, 167, 255});
    canvas.fillRoundRect(0, 0, w, h, 24, darker(colour, 0.1f));
    canvas.fillRoundRect(4, 4, w - 8, h - 8, 20, colour);
    // Centres the 512 px grid, four cells of 128: a picture 580 wide starts it at 34. The sum is
    // negative for a canvas under 512, which then cuts the outer cells.
    const float left = (w - 512) / 2;
    const float top = (h - 512) / 2;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each tile is 120 px with 4 px free on every side, so neighbouring tiles stand 8 px
            // apart while their centres keep the pitch of 128.
            canvas.fillRoundRect(left + 128 * column + 4, top + 128 * row + 4, 120, 120, 16, lighter(colour, 0.45f));
        }
    }
}

} // namespace artpack
