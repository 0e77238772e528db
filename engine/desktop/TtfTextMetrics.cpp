/*
 * Measures text with SDL_ttf at a whole pixel size and scales the result to the size asked for;
 * without a font, widths come from FixedMetrics and the height is the font size.
 */
#include "engine/desktop/TtfTextMetrics.h"

#include "engine/desktop/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

int wholeSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

} // namespace

float TtfTextMetrics::lineWidth(std::string_view utf8, const std::string& fontFile, float fontSize) const {
    // The negated comparison turns away a NaN size as well as zero and negative ones.
    if (utf8.empty() || !(fontSize > 0)) {
        return 0.0f;
    }
    const int size = wholeSize(fontSize);
    TTF_Font* font = fonts_->font(fontFile, size);
    int width = 0;
    if (font == nullptr || TTF_SizeUTF8(font, std::string(utf8).c_str(), &width, nullptr) != 0) {
        return FixedMetrics().lineWidth(utf8, fontFile, fontSize);
    }
    // A size of 12.4 is measured at 12, and the width is multiplied by 12.4 / 12.
    return static_cast<float>(width) * fontSize / static_cast<float>(size);
}

float TtfTextMetrics::lineHeight(const std::string& fontFile, float fontSize) const {
    if (!(fontSize > 0)) {
        return 0.0f;
    }
    const int size = wholeSize(fontSize);
    TTF_Font* font = fonts_->font(fontFile, size);
    if (font == nullptr) {
        return fontSize;
    }
    return static_cast<float>(TTF_FontHeight(font)) * fontSize / static_cast<float>(size);
}

} // namespace engine
