/*
 * Answers layout's size questions with figures taken at a whole pixel size and scaled back to the
 * size asked for. When the font cannot open, widths come from FixedMetrics and a line is as high
 * as fontSize.
 */
#include "engine/text/FreeTypeTextMetrics.h"

#include "engine/text/FreeTypeFonts.h"
#include "engine/text/TextLine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int wholeSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

} // namespace

float FreeTypeTextMetrics::lineWidth(std::string_view utf8, const std::string& fontFile, float fontSize) const {
    // Written as a negated comparison so that a NaN size also ends here.
    if (utf8.empty() || !(fontSize > 0)) {
        return 0.0f;
    }
    const int size = wholeSize(fontSize);
    const SizedFont* font = fonts_->font(fontFile, size);
    if (font == nullptr) {
        return FixedMetrics().lineWidth(utf8, fontFile, fontSize);
    }
    // A size of 20.5 is measured at 21, so a width of 210 comes back as 205.
    return static_cast<float>(TextLine::measure(*font, utf8).width) * fontSize / static_cast<float>(size);
}

float FreeTypeTextMetrics::lineHeight(const std::string& fontFile, float fontSize) const {
    if (!(fontSize > 0)) {
        return 0.0f;
    }
    const int size = wholeSize(fontSize);
    const SizedFont* font = fonts_->font(fontFile, size);
    if (font == nullptr) {
        return fontSize;
    }
    return static_cast<float>(font->height) * fontSize / static_cast<float>(size);
}

} // namespace engine
