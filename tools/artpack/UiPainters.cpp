/*
 * Draws the interface pieces, from buttons and titles to gauges and the logo. Each painter takes
 * its measures from the canvas size and its main colour from the picture or a default, then paints
 * from back to front, so the order of the calls decides what stays visible. The two button
 * painters share paintRaised for the body and paintWords for the label. Buttons and titles work
 * the picture's state into their colours, the check box looks only for On, and the other painters
 * ignore it.
 */
#include "artpack/Painters.h"
#include "artpack/Palette.h"

#include <algorithm>
#include <cmath>

namespace artpack {

namespace {

constexpr Rgba kButtonOrange{242, 153, 74, 255};
constexpr Rgba kTitleRed{217, 100, 74, 255};
constexpr Rgba kCream{255, 248, 236, 240};
constexpr Rgba kCreamRim{201, 162, 126, 255};

Rgba letterColour(PictureState state) {
    return state == PictureState::Dark ? Rgba{232, 232, 236, 255} : kWhite;
}

// A raised face over a darker lip, lighter at the top; `round` makes it a circle.
void paintRaised(Canvas& canvas, Rgba colour, bool round, bool selected) {
    // The lip is 6% of the height but at least 2 pixels: 6 at a height of 100, 2 at 30. paintWords
    // repeats this formula to keep the label on the face, so change both together.
    const float w = canvas.width();
    const float h = canvas.height();
    const float lip = std::max(2.0f, h * 0.06f);
    const float radius = round ? h : std::min(h * 0.35f, 22.0f);
    if (round) {
        // The dark shape fills the full height and the face drawn over it stops `lip` pixels
        // earlier; the strip left at the bottom is the lip.
        canvas.fillEllipse(w / 2, h / 2, w / 2, h / 2, darker(colour, 0.3f));
        // The first function gives the distance to the edge, negative inside, and the second the
        // colour at a point. Radii one pixel short leave a thin dark rim around the face.
        canvas.fillShape(
            0, 0, w, h - lip,
            [&](float px, float py) {
                return ellipseDistance(px, py, w / 2, (h - lip) / 2, w / 2 - 1, (h - lip) / 2 - 1);
            },
            [&](float, float py) { return mix(lighter(colour, 0.25f), colour, py / h); });
    } else {
        canvas.fillRoundRect(0, 0, w, h, radius, darker(colour, 0.3f));
        canvas.fillRoundRect(1, 1, w - 2, h - lip - 1, radius, lighter(colour, 0.25f), colour);
        // A faint gloss over the upper part of the face. The width gives up twice the left offset,
        // which centres the strip.
        canvas.fillRoundRect(radius * 0.4f + 2, 3, w - radius * 0.8f - 4, (h - lip) * 0.36f, radius * 0.7f,
                             {255, 255, 255, 55});
    }
    // Comes last, or the face would cover the rim.
    if (selected) {
        if (round) {
            canvas.strokeEllipse(w / 2, h / 2, w / 2, h / 2, 3, kWhite);
        } else {
            canvas.strokeRoundRect(0, 0, w, h, radius, 3, kWhite);
        }
    }
}

// Centres the words on the raised face, not on the canvas. At height 100 with inset 14 the box
// starts at 8.4 and is 100 - 6 - 16.8 = 77.2 high, which leaves 14.4 below: the 6 of the lip plus
// the same 8.4 as on top.
void paintWords(Canvas& canvas, TextPainter& text, const Picture& picture, Rgba colour, float inset) {
    const float w = canvas.width();
    const float h = canvas.height();
    const float lip = std::max(2.0f, h * 0.06f);
    const int outline = h >= 50 ? 2 : 1;
    text.draw(canvas, picture.text, inset, inset * 0.6f, w - 2 * inset, h - lip - inset * 1.2f,
              letterColour(picture.state), 200, darker(colour, 0.5f), outline);
}

} // namespace

// Buttons: a rounded raised face with the word the name carries; dark is greyed, on is brighter
// with a white rim.
void paintButton(const Picture& picture, Canvas& canvas, TextPainter& text) {
    // The state is applied before anything is drawn, so the lip and the letters' outline, both
    // derived from this colour, are greyed or brightened along with the face.
    const Rgba colour = stateColour(colourOr(picture, kButtonOrange), picture.state);
    paintRaised(canvas, colour, false, picture.state == PictureState::On);
    paintWords(canvas, text, picture, colour, std::max(5.0f, canvas.height() * 0.14f));
}

void paintRoundButton(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const Rgba colour = stateColour(colourOr(picture, kButtonOrange), picture.state);
    paintRaised(canvas, colour, true, picture.state == PictureState::On);
    // The side margin is a larger share than on the plain button, because a circle narrows towards
    // its top and bottom.
    paintWords(canvas, text, picture, colour, canvas.width() * 0.18f);
}

// Check boxes: a white box, ticked when on.
// A square box, ticked when on; a picture wider than tall has the box at its left and its words
// beside it on a cream card.
void paintCheckbox(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float h = canvas.height();
    // The box is as wide as the canvas is high, or narrower if the canvas is. A 200 x 40 picture
    // with given words gets a 40 pixel box and a card from 44 to the right edge, 156 wide.
    const float w = std::min(static_cast<float>(canvas.width()), h);
    // Both conditions count: without words from the manifest a wide picture shows just the box, as
    // the name alone does not bring up a card.
    if (canvas.width() > h * 1.5f && picture.textGiven) {
        const float left = w + 4;
        const float cardW = canvas.width() - left;
        canvas.fillRoundRect(left, h * 0.12f, cardW, h * 0.76f, h * 0.2f, {150, 120, 90, 255});
        canvas.fillRoundRect(left + 2, h * 0.12f + 2, cardW - 4, h * 0.76f - 4, h * 0.18f, kCream);
        text.draw(canvas, picture.text, left + 6, h * 0.16f, cardW - 12, h * 0.68f, kInk);
    }
    canvas.fillRoundRect(0, 0, w, h, w * 0.2f, {150, 120, 90, 255});
    canvas.fillRoundRect(3, 3, w - 6, h - 6, w * 0.16f, kWhite, {240, 236, 228, 255});
    if (picture.state == PictureState::On) {
        const Rgba tick{61, 174, 107, 255};
        // The two strokes share the point (0.43, 0.72), so the tick has no gap at its corner.
        canvas.drawLine({w * 0.24f, h * 0.52f}, {w * 0.43f, h * 0.72f}, w * 0.13f, tick);
        canvas.drawLine({w * 0.43f, h * 0.72f}, {w * 0.78f, h * 0.28f}, w * 0.13f, tick);
    }
}

// Titles: white words on a coloured band.
void paintTitle(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = stateColour(colourOr(picture, kTitleRed), picture.state);
    canvas.fillRoundRect(0, 0, w, h, h * 0.3f, darker(colour, 0.25f));
    // The face ends 8% of the height, at least 2 pixels, above the darker band's bottom edge,
    // which shows as a lip.
    canvas.fillRoundRect(0, 0, w, h - std::max(2.0f, h * 0.08f), h * 0.3f, lighter(colour, 0.15f), colour);
    const float inset = std::max(3.0f, h * 0.14f);
    text.draw(canvas, picture.text, inset, inset * 0.5f, w - 2 * inset, h - inset * 1.4f, letterColour(picture.state),
              200, darker(colour, 0.5f), h >= 50 ? 2 : 1);
}

// Captions: brown words on a cream card.
void paintCaption(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    canvas.fillRoundRect(0, 0, w, h, std::min(h * 0.3f, 18.0f), kCream);
    canvas.strokeRoundRect(0, 0, w, h, std::min(h * 0.3f, 18.0f), 2, kCreamRim);
    const float inset = std::max(4.0f, h * 0.12f);
    // The picture's colour changes the words only; card and rim keep their cream tones.
    text.draw(canvas, picture.text, inset, inset * 0.6f, w - 2 * inset, h - inset * 1.2f, colourOr(picture, kInk));
}

// A rubber stamp: words inside a double ring.
void paintStamp(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {229, 57, 53, 255});
    canvas.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, {255, 255, 255, 170});
    canvas.strokeEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 5, colour);
    // The gap between the rings is a fixed 9 pixels, whatever the size, so this ring has positive
    // radii only when both sides are above 20.
    canvas.strokeEllipse(w / 2, h / 2, w / 2 - 10, h / 2 - 10, 2, colour);
    // The box is centred, and its corners lie at 0.6 and 0.56 of the half axes, about 0.82 of the
    // way from the centre to the edge, so the words stay within the outer ellipse.
    text.draw(canvas, picture.text, w * 0.2f, h * 0.22f, w * 0.6f, h * 0.56f, colour);
}

// Panels and frames: a card with a darker rim and a light inner line; words only when given.
void paintPanel(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {255, 244, 222, 255});
    // The corner radius is 30% of the shorter side and stops growing at 24. A 400 x 200 panel gets
    // radius 24 and rim 5, and the inner card's radius of 19 keeps its corners parallel to the
    // outer ones.
    const float radius = std::min({w, h, 80.0f}) * 0.3f;
    const float rim = std::max(2.0f, std::min(w, h) / 40);
    canvas.fillRoundRect(0, 0, w, h, radius, darker(colour, 0.28f));
    canvas.fillRoundRect(rim, rim, w - 2 * rim, h - 2 * rim, radius - rim, colour, darker(colour, 0.06f));
    // Small panels go without the inner line, which sits three rims in from the edge.
    if (std::min(w, h) >= 60) {
        canvas.strokeRoundRect(rim * 3, rim * 3, w - 6 * rim, h - 6 * rim, radius - 3 * rim, 1.5f,
                               withAlpha(lighter(colour, 0.6f), 200));
    }
    if (picture.textGiven) {
        // The words are a heading near the top edge, in a box of 12% of the height and at most 70
        // pixels, which leaves the rest of the panel free.
        text.draw(canvas, picture.text, w * 0.1f, h * 0.04f, w * 0.8f, std::min(h * 0.12f, 70.0f),
                  darker(colour, 0.6f));
    }
}

// Highlights and hit areas: a coloured rim around a faint fill, open in the middle.
void paintOutline(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {242, 153, 74, 224});
    const float radius = std::min(w, h) * 0.15f;
    // The fill takes a sixth of the rim's alpha, 37 for the default 224, so what lies beneath
    // stays visible.
    canvas.fillRoundRect(0, 0, w, h, radius, withAlpha(colour, static_cast<uint8_t>(colour.a / 6)));
    canvas.strokeRoundRect(0, 0, w, h, radius, std::max(3.0f, std::min(w, h) / 20), colour);
}

// Small marks: a disc (or pill) with a sign or short word.
void paintMark(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, kButtonOrange);
    const float rim = std::max(1.5f, std::min(w, h) / 20);
    // A radius of half the shorter side makes a square canvas a disc and an oblong one a pill. The
    // coloured shape above it is inset by `rim`, and its radius shrinks by the same amount, so the
    // white edge is even.
    canvas.fillRoundRect(0, 0, w, h, std::min(w, h) / 2, kWhite);
    canvas.fillRoundRect(rim, rim, w - 2 * rim, h - 2 * rim, std::min(w, h) / 2 - rim, lighter(colour, 0.2f),
                         darker(colour, 0.1f));
    const float inset = std::min(w, h) * 0.18f;
    text.draw(canvas, picture.text, inset, inset, w - 2 * inset, h - 2 * inset, kWhite, 200, darker(colour, 0.45f),
              h >= 50 ? 2 : 1);
}

void paintArrow(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, kButtonOrange);
    // Seven corners, clockwise from the shaft's top left, with the tip pointing right. `grow`
    // pushes the outline outwards: the larger dark arrow goes down first and shows as a rim around
    // the plain one.
    const auto arrow = [&](float grow) {
        return std::vector<Point>{{w * 0.08f - grow, h * 0.36f - grow}, {w * 0.52f, h * 0.36f - grow},
                                  {w * 0.52f, h * 0.12f - grow * 1.5f}, {w * 0.94f + grow * 1.5f, h * 0.5f},
                                  {w * 0.52f, h * 0.88f + grow * 1.5f}, {w * 0.52f, h * 0.64f + grow},
                                  {w * 0.08f - grow, h * 0.64f + grow}};
    };
    canvas.fillPolygon(arrow(1.5f), darker(colour, 0.3f));
    canvas.fillPolygon(arrow(0), colour);
}

// The progress bar's fill: a glossy rounded bar.
void paintGauge(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {92, 196, 107, 255});
    canvas.fillRoundRect(0, 0, w, h, h / 2, lighter(colour, 0.2f), darker(colour, 0.15f));
    // The gloss starts a third of the height in and is two thirds of the height shorter than the
    // bar, so both ends stay clear of the rounded caps.
    canvas.fillRoundRect(h / 3, 2, w - h / 1.5f, h * 0.35f, h * 0.2f, {255, 255, 255, 90});
}

void paintStar(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, {255, 201, 60, 255});
    std::vector<Point> outer;
    std::vector<Point> inner;
    // Ten corners 36 degrees apart, even ones on the long radius and odd ones on the short; taking
    // off 90 degrees puts the first tip straight up.
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(M_PI) * i / 5 - static_cast<float>(M_PI) / 2;
        const float r = (i % 2 == 0 ? 0.5f : 0.22f) * std::min(w, h);
        // A five-pointed star reaches less far down than up, so its centre sits a little below the
        // middle: in a 100 x 100 picture the tips run from y = 3 to about 93.
        outer.push_back({w / 2 + r * std::cos(angle), h * 0.53f + r * std::sin(angle)});
        // The same corners at 80% of the radius, so the darker star behind shows as a border.
        inner.push_back({w / 2 + r * 0.8f * std::cos(angle), h * 0.53f + r * 0.8f * std::sin(angle)});
    }
    canvas.fillPolygon(outer, withAlpha(darker(colour, 0.15f), 230));
    canvas.fillPolygon(inner, colour);
}

// The game's logo: its name in large letters on a plaque, with three little foods under it.
void paintLogo(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, kTitleRed);
    // The plaque takes the upper 80% of the height and leaves the strip below for the foods.
    canvas.fillRoundRect(0, 0, w, h * 0.8f, h * 0.2f, kWhite);
    canvas.fillRoundRect(6, 6, w - 12, h * 0.8f - 12, h * 0.2f - 6, lighter(colour, 0.2f), darker(colour, 0.1f));
    text.draw(canvas, picture.text, w * 0.08f, h * 0.08f, w * 0.84f, h * 0.62f, kWhite, 200, darker(colour, 0.55f), 4);
    for (int i = 0; i < 3; ++i) {
        // The centres are 0.26 h apart and the discs 0.22 h wide, so neighbours do not touch. They
        // span 0.75 h to 0.97 h and overlap the plaque's lower edge, which is why they are drawn
        // after it.
        const float cx = w / 2 + (i - 1) * h * 0.26f;
        // Gives levels 1, 4 and 7.
        const Rgba food = levelColour(1 + 3 * i);
        canvas.fillEllipse(cx, h * 0.86f, h * 0.11f, h * 0.11f, darker(food, 0.3f));
        canvas.fillEllipse(cx, h * 0.86f, h * 0.11f - 2.5f, h * 0.11f - 2.5f, food);
    }
}

} // namespace artpack
