/*
 * Holds the one text measurer in use, starting with the fixed one, which a null install or the
 * registered reset also brings back.
 */
#include "engine/core/TextMetrics.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Utf8.h"

namespace engine {
namespace {

std::unique_ptr<TextMetrics>& installed() {
    static std::unique_ptr<TextMetrics> metrics = std::make_unique<FixedMetrics>();
    static const ProcessState::Registration registration("TextMetrics", ResetRegistry::Level::Engine,
                                                         [] { metrics = std::make_unique<FixedMetrics>(); });
    return metrics;
}

} // namespace

// The reference lasts only until the next install or reset, which destroys the object behind it.
const TextMetrics& TextMetrics::current() {
    return *installed();
}

void TextMetrics::install(std::unique_ptr<TextMetrics> metrics) {
    installed() = metrics ? std::move(metrics) : std::make_unique<FixedMetrics>();
}

float FixedMetrics::lineWidth(std::string_view utf8, const std::string&, float fontSize) const {
    // ASCII is half as wide as any other code point.
    float width = 0.0f;
    // Advances by whole code points, so a multi-byte character counts once. At size 20, "a"
    // followed by one kana measures 10 + 20 = 30.
    for (size_t at = 0; at < utf8.size(); at += Utf8::step(utf8, at)) {
        width += static_cast<unsigned char>(utf8[at]) < 0x80 ? fontSize / 2 : fontSize;
    }
    return width;
}

float FixedMetrics::lineHeight(const std::string&, float fontSize) const {
    return fontSize;
}

} // namespace engine
