#pragma once

#include <map>
#include <string>
#include <utility>

namespace engine {

// One face of a font file (a collection such as a .ttc holds several).
struct FontFace {
    std::string file;
    int index = 0;

    bool empty() const { return file.empty(); }
};

// Turns the font names labels carry ("fonts/HiraProW3.otf") into a face on this machine: the shipped
// file when the resource search finds it, then (when one is set) a face of the system's font folder
// for the language, as a phone has them; otherwise, on the desktop, the installed family set as its
// stand-in, found through fontconfig (the default sans-serif face for a name without a stand-in). A stand-in may be
// set for one language: one CJK font name covers Japanese and both Chinese scripts, whose glyph shapes
// differ, so the face follows the language of the texts (TextLanguage) where one is set for it.
class FontResolver {
public:
    FontResolver() = default;
    // Frees fontconfig's configuration; the next look-up loads it again.
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // A fontconfig pattern, e.g. "Noto Sans CJK JP" or "DejaVu Sans:bold", for every language or, with
    // a BCP 47 tag ("zh-Hant"), for that one. Replaces an earlier one.
    void setStandIn(const std::string& fontName, const std::string& pattern, const std::string& language = "");
    // A folder of installed fonts to look in before any stand-in (Android's /system/fonts).
    void setSystemFontFolder(const std::string& folder);
    // The face for the current text language.
    const FontFace& resolve(const std::string& fontName);
    // A shipped file wins over every stand-in; then the language's own stand-in, then the general one.
    const FontFace& resolve(const std::string& fontName, const std::string& language);

    // The best installed face for a fontconfig pattern; empty when fontconfig knows none (always on
    // Android, which has no fontconfig).
    static FontFace findInstalled(const std::string& pattern);

private:
    using Key = std::pair<std::string, std::string>; // font name, language
    std::string systemFolder_;
    std::map<Key, std::string> standIns_;
    std::map<Key, FontFace> resolved_;
};

} // namespace engine
