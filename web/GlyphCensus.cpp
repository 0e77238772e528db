/*
 * Walks a node tree depth first, decodes the text of each visible label and looks every character
 * up in the face the label names. The totals gather in one census handed down by reference through
 * the recursion.
 */
#include "web/GlyphCensus.h"

#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/text/FreeTypeFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr int kProbeSize = 16;
constexpr int kSampleLength = 8;

// One code point from UTF-8 at index, which moves past it; U+FFFD for a broken sequence.
char32_t nextCodePoint(const std::string& text, size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    // 0x80 to 0xBF can only continue a sequence, so as a lead it gives -1.
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) {
        return U'\uFFFD';
    }
    // The mask keeps the lead's payload bits: E3 81 82 has two extra bytes, 0xE3 & 0x0F is 3, and
    // the loop makes it 0xC1, then U+3042.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) {
            // The index stays on the offending byte, which is then read as the next lead.
            return U'\uFFFD';
        }
        code = (code << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
    }
    return code;
}

void count(const engine::Node& node, engine::FreeTypeFonts& fonts, GlyphCensus& census) {
    if (!node.isVisible()) {
        // A hidden node hides its whole branch, so its children are not visited.
        return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node);
        label != nullptr && !label->getString().empty()) {
        ++census.labels;
        const std::string& name = label->isSystemFont() ? label->getSystemFontName() : label->getFontFile();
        // Which characters a face covers does not depend on the size, so one size serves for all
        // labels.
        const engine::SizedFont* font = fonts.font(name, kProbeSize);
        const std::string& text = label->getString();
        for (size_t index = 0; index < text.size();) {
            const size_t start = index;
            const char32_t code = nextCodePoint(text, index);
            // Spaces and control characters need no glyph. Without a font every other character
            // counts as missing.
            if (code <= U' ' || (font != nullptr && FT_Get_Char_Index(font->face, code) != 0)) {
                continue;
            }
            // The count goes on after the sample is full, and a repeated character counts each
            // time.
            if (census.missing++ < kSampleLength) {
                census.sample += text.substr(start, index - start);
            }
        }
    }
    for (const engine::Node* child : node.getChildren()) {
        count(*child, fonts, census);
    }
}

} // namespace

GlyphCensus GlyphCensus::of(const engine::Node& root, engine::FreeTypeFonts& fonts) {
    GlyphCensus census;
    count(root, fonts, census);
    return census;
}
