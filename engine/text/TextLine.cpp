/*
 * Turns one line of text into a box or a coverage bitmap. HarfBuzz shapes the text, layOut places
 * the glyphs and gathers the box, and render then loads each glyph again to draw it inside that
 * box. Because measure and render share layOut, a measured size matches the drawn one. A face has
 * one glyph slot that each load overwrites, so a glyph's data must be used before the next is
 * loaded.
 */
#include "engine/text/TextLine.h"

#include "engine/text/FreeTypeFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

struct PlacedGlyph {
    unsigned index = 0;
    // The pen position in 26.6 pixels, y down from the line's top.
    int x = 0;
    int y = 0;
};

struct Layout {
    std::vector<PlacedGlyph> glyphs;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};

// Clearing the low six bits rounds toward minus infinity, where plain division would round toward
// zero: -1 gives -64 / 64 = -1, not 0. Glyphs left of the origin or above the top thus land on the
// right pixel.
int floorPixels(int value26Dot6) {
    return (value26Dot6 & -64) / 64;
}

// Leaves the glyph in face->glyph. A glyph that loads as a bitmap already has its pixels, so only
// the other formats are rendered.
bool loadGlyph(FT_Face face, unsigned index, bool render) {
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        return false;
    }
    return !render || face->glyph->format == FT_GLYPH_FORMAT_BITMAP ||
           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

Layout layOut(const SizedFont& font, std::string_view utf8) {
    Layout layout;
    // The box starts as one full line at the origin and can only grow, so text with little or no
    // ink keeps the line's height.
    layout.maxY = font.height;
    using Buffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;
    Buffer buffer(hb_buffer_create(), &hb_buffer_destroy);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer.get(), utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_shape(font.shaper, buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    int x = 0;
    int y = 0;
    for (unsigned i = 0; i < count; ++i) {
        PlacedGlyph glyph;
        // After shaping, codepoint holds the font's glyph index, no longer a character.
        glyph.index = infos[i].codepoint;
        glyph.x = x + positions[i].x_offset;
        // HarfBuzz offsets grow upward while y here grows downward, hence the subtraction; the
        // ascent moves the origin from the baseline to the line's top.
        glyph.y = y + font.ascent * 64 - positions[i].y_offset;
        x += positions[i].x_advance;
        y += positions[i].y_advance;
        // Loading presets the drawn bitmap's box; a glyph that cannot load still advances the pen.
        if (loadGlyph(font.face, glyph.index, false)) {
            const FT_GlyphSlot slot = font.face->glyph;
            const int left = floorPixels(glyph.x) + slot->bitmap_left;
            const int top = floorPixels(glyph.y) - slot->bitmap_top;
            layout.minX = std::min(layout.minX, left);
            layout.maxX = std::max(layout.maxX, left + static_cast<int>(slot->bitmap.width));
            layout.minY = std::min(layout.minY, top);
            layout.maxY = std::max(layout.maxY, top + static_cast<int>(slot->bitmap.rows));
        }
        layout.glyphs.push_back(glyph);
    }
    // The final pen position counts too, so a trailing space widens the line although it has no
    // ink.
    layout.maxX = std::max(layout.maxX, floorPixels(x));
    return layout;
}

// The coverage of one drawn glyph, whatever FreeType's bitmap mode.
uint8_t coverageAt(const FT_Bitmap& bitmap, unsigned column, unsigned row) {
    // The pitch is signed, so the row is made signed before the two are multiplied.
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY:
        return line[column];
    case FT_PIXEL_MODE_MONO:
        // Eight pixels share a byte, leftmost in the highest bit: column 10 tests 0x20 in the
        // second byte.
        return (line[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
    case FT_PIXEL_MODE_BGRA:
        // Colour glyphs give up their colours here; only the alpha byte, fourth of each pixel,
        // counts as coverage.
        return line[column * 4 + 3];
    default:
        return 0;
    }
}

} // namespace

int TextLine::pixelSizeFor(float exactPixels) {
    if (!(exactPixels > 0) || exactPixels > 4096) {
        return 0;
    }
    const int size = static_cast<int>(std::lround(exactPixels));
    // Up to 20 each size stands, up to 48 it goes to a multiple of 2, above that to a multiple of
    // 4: 31 becomes (31 + 1) / 2 * 2 = 32, and 50 becomes (50 + 2) / 4 * 4 = 52. The lower bound
    // of 1 keeps a positive size such as 0.3 drawable.
    const int step = size > 48 ? 4 : size > 20 ? 2 : 1;
    return std::max(1, (size + step / 2) / step * step);
}

TextLine::Box TextLine::measure(const SizedFont& font, std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const Layout layout = layOut(font, utf8);
    return {layout.maxX - layout.minX, layout.maxY - layout.minY};
}

TextLine::Bitmap TextLine::render(const SizedFont& font, std::string_view utf8) {
    Bitmap bitmap;
    if (utf8.empty()) {
        return bitmap;
    }
    const Layout layout = layOut(font, utf8);
    bitmap.width = layout.maxX - layout.minX;
    bitmap.height = layout.maxY - layout.minY;
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return Bitmap{};
    }
    bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (!loadGlyph(font.face, glyph.index, true)) {
            continue;
        }
        const FT_GlyphSlot slot = font.face->glyph;
        // Subtracting the box's minimum moves its corner to 0, 0: with minX at -2, a glyph whose
        // ink starts at -2 fills from column 0.
        const int left = floorPixels(glyph.x) + slot->bitmap_left - layout.minX;
        const int top = floorPixels(glyph.y) - slot->bitmap_top - layout.minY;
        for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            // Pixels outside the box are dropped, as the index computed below would otherwise hit
            // another row or leave the buffer.
            if (y < 0 || y >= bitmap.height) {
                continue;
            }
            for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                const int x = left + static_cast<int>(column);
                if (x < 0 || x >= bitmap.width) {
                    continue;
                }
                // Where glyphs overlap (small sizes, tight pairs) one covers the other.
                uint8_t& pixel =
                    bitmap
                        .coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)];
                const int added = coverageAt(slot->bitmap, column, row);
                // Adds the new coverage to the share still uncovered, rounded to nearest: 128 over
                // 128 gives 128 + (128 * 127 + 127) / 255 = 192. The sum cannot pass 255.
                pixel = static_cast<uint8_t>(pixel + (added * (255 - pixel) + 127) / 255);
            }
        }
    }
    return bitmap;
}

} // namespace engine
