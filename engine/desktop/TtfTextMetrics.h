#pragma once

#include "engine/core/TextMetrics.h"

namespace engine {

class FontLibrary;

// Text measured with the real fonts, at the whole pixel size the renderer draws a label of that size
// at scale 1. Fractional sizes are measured at the nearest whole size and scaled.
class TtfTextMetrics : public TextMetrics {
public:
    // fonts must outlive the metrics.
    explicit TtfTextMetrics(FontLibrary& fonts) : fonts_(&fonts) {}

    float lineWidth(std::string_view utf8, const std::string& fontFile, float fontSize) const override;
    float lineHeight(const std::string& fontFile, float fontSize) const override;

private:
    FontLibrary* fonts_;
};

} // namespace engine
