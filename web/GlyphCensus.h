#pragma once

#include <string>

namespace engine {
class FreeTypeFonts;
class Node;
} // namespace engine

// The characters of the shown labels under a node that their own face has no glyph for: what a
// player sees as blank or boxed text. The browser tests read it back after a language switch.
struct GlyphCensus {
    int labels = 0;
    int missing = 0;
    // The first few characters without a glyph, as UTF-8.
    std::string sample;

    static GlyphCensus of(const engine::Node& root, engine::FreeTypeFonts& fonts);
};
