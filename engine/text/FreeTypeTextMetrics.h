#pragma once

#include "engine/core/TextMetrics.h"

namespace engine {

class FreeTypeFonts;

// Text measured with the real fonts through FreeType and HarfBuzz, at the whole pixel size a label of
// that size is drawn at scale 1, exactly as the desktop's SDL_ttf metrics measure it. Fractional
// sizes are measured at the nearest whole size and scaled; a font that cannot open measures fixed.
class FreeTypeTextMetrics : public TextMetrics {
public:
    // fonts must outlive the metrics.
    explicit FreeTypeTextMetrics(FreeTypeFonts& fonts) : fonts_(&fonts) {}

    float lineWidth(std::string_view utf8, const std::string& fontFile, float fontSize) const override;
    float lineHeight(const std::string& fontFile, float fontSize) const override;

private:
    FreeTypeFonts* fonts_;
};

} // namespace engine
