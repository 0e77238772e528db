#pragma once

#include <string>

namespace engine {

// The language the app's texts are currently shown in, as a BCP 47 tag ("ja", "zh-Hant"). A hint for
// backends that choose glyph shapes by language: one font name may serve scripts that draw the same
// character differently, such as traditional and simplified Chinese. Empty until the app sets it.
// Main thread only.
struct TextLanguage {
    static const std::string& get();
    static void set(const std::string& tag);
};

} // namespace engine
