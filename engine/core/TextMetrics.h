#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Text measurement for label layout. The headless core installs FixedMetrics so layout tests can
// compute positions by hand; the desktop backend installs one backed by the real font files.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // Width of one line of UTF-8 text, in design units.
    virtual float lineWidth(std::string_view utf8, const std::string& fontFile, float fontSize) const = 0;
    // Distance between baselines of consecutive lines.
    virtual float lineHeight(const std::string& fontFile, float fontSize) const = 0;

    static const TextMetrics& current();
    // Null puts FixedMetrics back.
    static void install(std::unique_ptr<TextMetrics> metrics);
};

// Deterministic metrics: every code point below U+0080 advances fontSize / 2, every other one
// (kana, CJK, accented letters) fontSize; a line is fontSize high. The font file does not matter.
class FixedMetrics : public TextMetrics {
public:
    float lineWidth(std::string_view utf8, const std::string& fontFile, float fontSize) const override;
    float lineHeight(const std::string& fontFile, float fontSize) const override;
};

} // namespace engine
