#include "engine/core/TextMetrics.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

std::unique_ptr<TextMetrics>& installed() {
    static std::unique_ptr<TextMetrics> metrics = std::make_unique<FixedMetrics>();
    static const ProcessState::Registration registration("TextMetrics", ResetRegistry::Level::Engine,
                                                         [] { metrics = std::make_unique<FixedMetrics>(); });
    return metrics;
}

} // namespace

const TextMetrics& TextMetrics::current() {
    return *installed();
}

void TextMetrics::install(std::unique_ptr<TextMetrics> metrics) {
    installed() = metrics ? std::move(metrics) : std::make_unique<FixedMetrics>();
}

float FixedMetrics::lineWidth(std::string_view utf8, const std::string&, float fontSize) const {
    float width = 0.0f;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            width += fontSize / 2;
        } else if ((byte & 0xC0) != 0x80) {
            // A lead byte starts one wide code point; continuation bytes add nothing.
            width += fontSize;
        }
    }
    return width;
}

float FixedMetrics::lineHeight(const std::string&, float fontSize) const {
    return fontSize;
}

} // namespace engine
