/*
 * Chooses the painter for a picture by its kind and gives it a canvas of the right size, with
 * margins taken care of here so that painters need not know of them. One table of kinds serves
 * both the check of a kind's name and the drawing, so the two cannot disagree. The colour
 * functions turn a level or index into a fixed colour and wrap around at the end of their lists.
 */
#include "artpack/Painters.h"

#include "artpack/Palette.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace artpack {

namespace {

using Painter = void (*)(const Picture&, Canvas&, TextPainter&);

// Built on the first call and then shared. A new kind needs an entry here, which also makes
// isKnownKind accept it. "food" and "food_icon" lead to the same painter.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> byKind = {
        {"arrow", paintArrow},
        {"background", paintBackground},
        {"badge", paintBadge},
        {"board", paintBoard},
        {"box", paintBox},
        {"button", paintButton},
        {"caption", paintCaption},
        {"character", paintCharacter},
        {"checkbox", paintCheckbox},
        {"cloth", paintCloth},
        {"digits", paintDigits},
        {"effect", paintEffect},
        {"finish_cloth", paintFinishCloth},
        {"food", paintFood},
        {"food_icon", paintFood},
        {"gauge", paintGauge},
        {"logo", paintLogo},
        {"mark", paintMark},
        {"merge_effect", paintMergeEffect},
        {"outline", paintOutline},
        {"panel", paintPanel},
        {"round_button", paintRoundButton},
        {"solid", paintSolid},
        {"stamp", paintStamp},
        {"star", paintStar},
        {"thumb", paintThumb},
        {"title", paintTitle},
        {"topping", paintTopping},
    };
    return byKind;
}

} // namespace

bool isKnownKind(const std::string& kind) {
    return painters().count(kind) != 0;
}

// Levels count from 1: level 1 takes the first colour, 11 the last and 12 the first again. Adding
// 11 before the second remainder keeps the index in range below 1, where % gives a negative
// result: level 0 gives -1, then 10.
Rgba levelColour(int level) {
    static const Rgba colours[] = {{242, 95, 92, 255},   {255, 159, 67, 255},  {247, 201, 52, 255}, {142, 202, 76, 255},
                                   {61, 180, 120, 255},  {46, 190, 182, 255},  {77, 150, 255, 255}, {108, 92, 231, 255},
                                   {184, 107, 255, 255}, {255, 111, 181, 255}, {168, 98, 60, 255}};
    return colours[((level - 1) % 11 + 11) % 11];
}

// Counts from 0, unlike levelColour: 4 wraps to the first colour and -1 to the last.
Rgba boxColour(int index) {
    static const Rgba colours[] = {{205, 150, 92, 255}, {214, 72, 92, 255}, {64, 132, 204, 255}, {82, 170, 96, 255}};
    return colours[((index % 4) + 4) % 4];
}

Rgba clothColour(int index) {
    static const Rgba colours[] = {{226, 76, 60, 255},  {59, 130, 246, 255}, {34, 160, 107, 255}, {245, 158, 11, 255},
                                   {139, 92, 246, 255}, {236, 72, 153, 255}, {20, 170, 160, 255}};
    return colours[((index % 7) + 7) % 7];
}

Rgba toppingColour(int index) {
    static const Rgba colours[] = {{255, 210, 63, 255},  {255, 111, 145, 255}, {214, 92, 74, 255}, {76, 175, 80, 255},
                                   {255, 170, 200, 255}, {141, 110, 99, 255},  {229, 57, 53, 255}};
    return colours[((index % 7) + 7) % 7];
}

Canvas paintPicture(const Picture& picture, TextPainter& text) {
    const int* margin = picture.margin;
    if (margin[0] + margin[1] + margin[2] + margin[3] > 0) {
        // Paints a smaller copy and places it on the full canvas: a width of 100 with margins of
        // 10 left and 6 right leaves 84, copied in at x 10. The copy's margins must be cleared, or
        // the call below would come back here without end.
        Picture inner = picture;
        inner.width -= margin[0] + margin[2];
        inner.height -= margin[1] + margin[3];
        std::fill(std::begin(inner.margin), std::end(inner.margin), 0);
        Canvas canvas(picture.width, picture.height);
        canvas.copy(paintPicture(inner, text), margin[0], margin[1]);
        return canvas;
    }
    Canvas canvas(picture.width, picture.height);
    const auto painter = painters().find(picture.kind);
    // An unknown kind is no error here; the canvas comes back with nothing drawn on it.
    if (painter != painters().end()) {
        painter->second(picture, canvas, text);
    }
    return canvas;
}

void paintLanguageTag(Canvas& canvas, TextPainter& text, const std::string& tag, float left, float top, float width,
                      float height) {
    // On a picture this small no tag is drawn.
    if (width < 80 || height < 30) {
        return;
    }
    // A quarter of the height, up to 16 from a height of 64 on. At height 40 the tag is 10 high
    // and 17 wide, and starts 20 before the right edge, which leaves a gap of 3.
    const float h = std::min(16.0f, height / 4.0f);
    const float w = h * 1.7f;
    const float x = left + width - w - 3;
    canvas.fillRoundRect(x, top + 3, w, h, h / 2, {40, 40, 60, 150});
    text.draw(canvas, tag, x, top + 3, w, h, kWhite, static_cast<int>(h));
}

} // namespace artpack
