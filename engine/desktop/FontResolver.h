#pragma once

#include <map>
#include <string>

namespace engine {

// One face of a font file (a collection such as a .ttc holds several).
struct FontFace {
    std::string file;
    int index = 0;

    bool empty() const { return file.empty(); }
};

// Turns the font names labels carry ("fonts/HiraProW3.otf") into a face on this machine: the shipped
// file when the resource search finds it, otherwise the installed family set as its stand-in, found
// through fontconfig (the default sans-serif face for a name without a stand-in).
class FontResolver {
public:
    FontResolver() = default;
    // Frees fontconfig's configuration; the next look-up loads it again.
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // A fontconfig pattern, e.g. "Noto Sans CJK JP" or "DejaVu Sans:bold". Replaces an earlier one.
    void setStandIn(const std::string& fontName, const std::string& pattern);
    const FontFace& resolve(const std::string& fontName);

    // The best installed face for a fontconfig pattern; empty when fontconfig knows none.
    static FontFace findInstalled(const std::string& pattern);

private:
    std::map<std::string, std::string> standIns_;
    std::map<std::string, FontFace> resolved_;
};

} // namespace engine
