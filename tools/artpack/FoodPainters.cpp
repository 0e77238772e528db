/*
 * Draws the food bodies, the merge effect, the number badge and the title characters onto a canvas
 * whose size sets their proportions. Apart from the badge, each painter builds a Blob, passes it
 * to paintBlob for the shaded body and then puts text or a face on top, so the body has to be
 * painted before its lettering. Nothing is kept between calls: the Picture carries the index,
 * frame, part and state that choose shape, pose and colour.
 */
#include "artpack/Painters.h"
#include "artpack/Palette.h"

#include <cmath>

namespace artpack {

namespace {

constexpr Rgba kDarkFood{112, 108, 124, 255};

// The centre with half the width and half the height, in pixels: the body spans cx - rx to cx + rx
// and cy - ry to cy + ry.
struct Blob {
    float cx, cy, rx, ry;
    int shape; // 0 round, 1 rounded square, 2 egg
};

// Gives a signed distance to the outline, negative inside. Shape 2 takes the ellipse path just
// like shape 0; it differs only through the radii that foodBlob gives it.
float blobDistance(const Blob& blob, float px, float py) {
    if (blob.shape == 1) {
        return roundRectDistance(px, py, blob.cx - blob.rx, blob.cy - blob.ry, 2 * blob.rx, 2 * blob.ry,
                                 blob.rx * 0.5f);
    }
    return ellipseDistance(px, py, blob.cx, blob.cy, blob.rx, blob.ry);
}

// A glossy body with a darker rim and a soft shadow below it.
void paintBlob(Canvas& canvas, const Blob& blob, Rgba colour) {
    // The shadow goes first so that the body covers its upper part. Its centre lies 0.92 ry below
    // the middle and it reaches 0.16 ry further, so about 0.08 ry of it shows under the body.
    canvas.fillEllipse(blob.cx, blob.cy + blob.ry * 0.92f, blob.rx * 0.8f, blob.ry * 0.16f, {0, 0, 0, 45});
    const Rgba rim = darker(colour, 0.35f);
    canvas.fillShape(
        blob.cx - blob.rx, blob.cy - blob.ry, blob.cx + blob.rx, blob.cy + blob.ry,
        [&](float px, float py) { return blobDistance(blob, px, py); }, [&](float, float) { return rim; });
    // The rim is a full-size shape with this smaller one painted over it, which leaves a 3 pixel
    // ring. Both radii must be larger than 3, because the gradient below divides by the inner
    // height.
    const Blob inner{blob.cx, blob.cy, blob.rx - 3, blob.ry - 3, blob.shape};
    const Rgba top = lighter(colour, 0.3f);
    canvas.fillShape(
        inner.cx - inner.rx, inner.cy - inner.ry, inner.cx + inner.rx, inner.cy + inner.ry,
        [&](float px, float py) { return blobDistance(inner, px, py); },
        [&](float, float py) { return mix(top, colour, (py - (inner.cy - inner.ry)) / (2 * inner.ry)); });
    canvas.fillEllipse(blob.cx - blob.rx * 0.38f, blob.cy - blob.ry * 0.5f, blob.rx * 0.28f, blob.ry * 0.16f,
                       {255, 255, 255, 120});
}

Blob foodBlob(float w, float h, int shape, float squash) {
    const float r = std::min(w, h) * 0.42f;
    Blob blob{w / 2, h / 2, r * (1 + squash), r * (1 - squash), shape};
    if (shape == 2) {
        blob.rx *= 1.08f;
        blob.ry *= 0.86f;
    }
    return blob;
}

} // namespace

// Foods: a round body in the level's hue, the level in large digits and the food's index below.
// Its three foods per level differ in shape; animation frames squash and stretch the body.
void paintFood(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const bool dark = picture.state == PictureState::Dark;
    const Rgba colour = dark ? kDarkFood : levelColour(picture.food.level);
    // The still picture is frame 0 and the animation runs from 1 to imageCount, hence the extra
    // one. With 4 images the phases are 0.2, 0.4, 0.6 and 0.8; 1.0 is left out because it would
    // repeat the still pose.
    const int frames = picture.food.imageCount + 1;
    const float phase = picture.frame > 0 ? static_cast<float>(picture.frame) / frames : 0.0f;
    // A full sine wave makes the body wide in the first half of the animation and tall in the
    // second, and phase 0 leaves it unchanged.
    const float squash = 0.07f * std::sin(2 * static_cast<float>(M_PI) * phase);
    // Foods 0 to 10 are round, 11 to 21 rounded squares and 22 to 32 eggs; food 14 gives 14 / 11 =
    // 1, a rounded square.
    Blob blob = foodBlob(w, h, (picture.index / 11) % 3, squash);
    // The half sine lifts the body by up to 4 pixels in mid-animation and brings it back down. The
    // constant 3 percent leaves room at the lower edge for the shadow and the frame dots.
    blob.cy -= h * 0.03f + 4.0f * std::sin(static_cast<float>(M_PI) * phase);
    paintBlob(canvas, blob, colour);

    const Rgba ink = darker(colour, 0.55f);
    const Rgba letters = dark ? Rgba{220, 220, 228, 255} : kWhite;
    // The index sits above the level so that the number badge (lower right) never hides it.
    text.draw(canvas, "#" + twoDigitText(picture.index), blob.cx - blob.rx * 0.6f, blob.cy - blob.ry * 0.8f,
              1.2f * blob.rx, blob.ry * 0.34f, letters, 200, ink, 1);
    // This box starts 0.45 ry above the centre, just under the index box, which ends at 0.46 ry,
    // so the two texts stay apart.
    text.draw(canvas, std::to_string(picture.food.level), blob.cx - blob.rx, blob.cy - blob.ry * 0.45f, 2 * blob.rx,
              blob.ry * 1.1f, letters, 200, ink, 2);
    if (picture.frame > 0) {
        const float spacing = 8;
        // There are frames - 1 dots, so the row is spacing * (frames - 2) wide and is centred on
        // the canvas. Five frames give four dots at -12, -4, 4 and 12 pixels from the middle.
        const float left = w / 2 - spacing * (frames - 2) / 2.0f;
        for (int i = 1; i < frames; ++i) {
            const Rgba dot = i == picture.frame ? ink : withAlpha(ink, 70);
            canvas.fillEllipse(left + spacing * (i - 1), h - 5, 2.5f, 2.5f, dot);
        }
    }
}

// The merge-away picture of a level: its food squashed along the swipe axis, with speed lines.
void paintMergeEffect(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const int level = picture.index + 1;
    const bool horizontal = picture.part == "x";
    const float r = std::min(w, h) * 0.4f;
    // The body is thin along the swipe and bulges across it: with r = 40 a horizontal merge has
    // radii 28.8 and 44.8. Any part other than "x" counts as vertical.
    const Blob blob{w / 2, h / 2, horizontal ? r * 0.72f : r * 1.12f, horizontal ? r * 1.12f : r * 0.72f, 0};
    const Rgba colour = levelColour(level);
    const Rgba lines = withAlpha(lighter(colour, 0.4f), 200);
    for (int i = -1; i <= 1; ++i) {
        // Three parallel lanes, one through the centre and one on either side. Each is drawn in
        // two pieces that stop 4 pixels short of the body's widest point and of the canvas edge.
        const float offset = i * r * 0.45f;
        if (horizontal) {
            canvas.drawLine({4, h / 2 + offset}, {w / 2 - blob.rx - 4, h / 2 + offset}, 4, lines);
            canvas.drawLine({w / 2 + blob.rx + 4, h / 2 + offset}, {w - 4, h / 2 + offset}, 4, lines);
        } else {
            canvas.drawLine({w / 2 + offset, 4}, {w / 2 + offset, h / 2 - blob.ry - 4}, 4, lines);
            canvas.drawLine({w / 2 + offset, h / 2 + blob.ry + 4}, {w / 2 + offset, h - 4}, 4, lines);
        }
    }
    paintBlob(canvas, blob, colour);
    const std::string label = (horizontal ? "x" : "y") + std::to_string(level);
    text.draw(canvas, label, blob.cx - blob.rx, blob.cy - blob.ry * 0.5f, 2 * blob.rx, blob.ry, kWhite, 200,
              darker(colour, 0.55f), 2);
}

// The number badge of a piece: a pill showing the piece's number level.
void paintBadge(const Picture& picture, Canvas& canvas, TextPainter& text) {
    const float w = canvas.width();
    const float h = canvas.height();
    const int level = picture.index + 1;
    const Rgba colour = darker(levelColour(level), 0.15f);
    // Levels above 11 get a gold rim, the others a white one.
    const Rgba rim = level > 11 ? Rgba{255, 215, 64, 255} : kWhite;
    canvas.fillRoundRect(0, 0, w, h, h / 2, rim);
    // The inset of 2.5 pixels per side is also taken off the corner radius, so the ends stay half
    // circles and the rim keeps an even width.
    canvas.fillRoundRect(2.5f, 2.5f, w - 5, h - 5, h / 2 - 2.5f, lighter(colour, 0.15f), darker(colour, 0.1f));
    text.draw(canvas, std::to_string(level), 4, 3, w - 8, h - 6, kWhite, 200, darker(colour, 0.5f), 1);
}

// The title screen's food characters: a round body with a face.
void paintCharacter(const Picture& picture, Canvas& canvas, TextPainter&) {
    const float w = canvas.width();
    const float h = canvas.height();
    const Rgba colour = colourOr(picture, levelColour(1));
    const Blob blob{w / 2, h * 0.5f, w * 0.44f, h * 0.42f, 0};
    paintBlob(canvas, blob, colour);
    const Rgba ink{70, 45, 40, 255};
    const float eyeY = blob.cy - blob.ry * 0.05f;
    const float eyeDx = blob.rx * 0.32f;
    // The lower limit keeps the eyes visible on small pictures. Cheeks and mouth are placed in
    // multiples of this size, so they follow it.
    const float eye = std::max(2.5f, blob.rx * 0.09f);
    canvas.fillEllipse(blob.cx - eyeDx, eyeY, eye, eye * 1.3f, ink);
    canvas.fillEllipse(blob.cx + eyeDx, eyeY, eye, eye * 1.3f, ink);
    canvas.fillEllipse(blob.cx - eyeDx * 1.6f, eyeY + eye * 2.6f, eye * 1.6f, eye * 0.9f, {255, 120, 140, 110});
    canvas.fillEllipse(blob.cx + eyeDx * 1.6f, eyeY + eye * 2.6f, eye * 1.6f, eye * 0.9f, {255, 120, 140, 110});
    const float mouthY = eyeY + eye * 1.8f;
    const float mouthR = blob.rx * 0.18f;
    const float thickness = std::max(2.0f, eye * 0.55f);
    canvas.fillShape(
        blob.cx - mouthR - thickness, mouthY - thickness, blob.cx + mouthR + thickness, mouthY + mouthR + thickness,
        [&](float px, float py) {
            // A point is in the ring when its distance from the circle of radius mouthR is below
            // half the thickness. Taking the maximum with mouthY - py keeps only the part under
            // mouthY, since y grows downwards, which turns the ring into a smile.
            const float ring = std::abs(std::hypot(px - blob.cx, py - mouthY) - mouthR) - thickness / 2;
            return std::max(ring, mouthY - py);
        },
        [&](float, float) { return ink; });
}

} // namespace artpack
