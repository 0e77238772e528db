#pragma once

#include "artpack/Canvas.h"
#include "engine/text/FontResolver.h"

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace artpack {

// Draws words with installed fonts: Latin text in a bold sans face, text with CJK characters in a
// Noto CJK face. Each text is fitted into its box, line by line, at the largest size that fits.
class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False, with the reason, when no usable font was found.
    bool ready(std::string& error) const;

    // Centres `text` ('\n' breaks lines) in the box, no larger than `maxSize` pixels. An outline of
    // `outlineWidth` pixels in `outline` is drawn under the letters when the width is above 0.
    void draw(Canvas& canvas, const std::string& text, float x, float y, float w, float h, Rgba colour,
              int maxSize = 200, Rgba outline = {}, int outlineWidth = 0);

    // The pixel size `draw` would use for `text` in a box of w x h.
    int fittedSize(const std::string& text, float w, float h, int maxSize = 200, int outlineWidth = 0);

private:
    TTF_Font* font(bool cjk, int size);
    bool fits(bool cjk, int size, const std::vector<std::string>& lines, float w, float h);
    void blendText(Canvas& canvas, SDL_Surface* text, int x, int y, Rgba colour);

    engine::FontFace latin_;
    engine::FontFace cjk_;
    std::string error_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

} // namespace artpack
