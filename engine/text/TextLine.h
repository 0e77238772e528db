#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct SizedFont;

// One line of text as the desktop's SDL_ttf lays it out and draws it, so that layout and pictures
// agree across the two renderers: HarfBuzz places the glyphs, FreeType draws each in 8-bit coverage
// at whole pixels, and the box spans every glyph's ink and pen advance, at least one line high.
class TextLine {
public:
    struct Box {
        int width = 0;
        int height = 0;
    };
    // Coverage rows from the top; empty for a line without width.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> coverage;
    };

    // The whole pixel size a line of this size in frame pixels is drawn at. Large sizes snap to even
    // steps, so a label that zooms (a pressed button) draws a few sizes, not one per frame. 0 for a
    // size that cannot be drawn.
    static int pixelSizeFor(float exactPixels);

    static Box measure(const SizedFont& font, std::string_view utf8);
    static Bitmap render(const SizedFont& font, std::string_view utf8);
};

} // namespace engine
