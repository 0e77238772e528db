#pragma once

#include "artpack/Canvas.h"
#include "artpack/Manifest.h"
#include "artpack/TextPainter.h"

#include <string>

namespace artpack {

// Draws one picture at its size, as its kind says.
Canvas paintPicture(const Picture& picture, TextPainter& text);

// Marks a language sheet's picture lying at the given place of `canvas` with a small tag ("ja",
// "zh", "sh") in its top-right corner, so that a screenshot shows which sheet is loaded.
void paintLanguageTag(Canvas& canvas, TextPainter& text, const std::string& tag, float left, float top, float width,
                      float height);

// The painters of each kind; every one draws into a transparent canvas of the picture's size.
void paintFood(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintMergeEffect(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintBadge(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintCharacter(const Picture& picture, Canvas& canvas, TextPainter& text);

void paintBox(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintCloth(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintFinishCloth(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintTopping(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintThumb(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintBoard(const Picture& picture, Canvas& canvas, TextPainter& text);

void paintButton(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintRoundButton(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintCheckbox(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintTitle(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintCaption(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintStamp(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintPanel(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintOutline(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintMark(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintArrow(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintGauge(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintStar(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintLogo(const Picture& picture, Canvas& canvas, TextPainter& text);

void paintBackground(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintEffect(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintSolid(const Picture& picture, Canvas& canvas, TextPainter& text);
void paintDigits(const Picture& picture, Canvas& canvas, TextPainter& text);

} // namespace artpack
