#include "engine/desktop/FontResolver.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>

namespace engine {
namespace {

constexpr const char* DEFAULT_PATTERN = "sans-serif";

} // namespace

FontResolver::~FontResolver() {
    FcFini();
}

void FontResolver::setStandIn(const std::string& fontName, const std::string& pattern) {
    standIns_[fontName] = pattern;
    // Forgets the old answer so the next resolve() uses the new pattern. A reference resolve()
    // gave out for this name is invalid from here on.
    resolved_.erase(fontName);
}

const FontFace& FontResolver::resolve(const std::string& fontName) {
    const auto known = resolved_.find(fontName);
    if (known != resolved_.end()) {
        return known->second;
    }
    FontFace face;
    // An empty name skips the file search and goes straight to the patterns.
    const std::string shipped = fontName.empty() ? "" : FileUtils::getInstance().fullPathForFilename(fontName);
    if (!shipped.empty()) {
        face.file = shipped;
    } else {
        const auto standIn = standIns_.find(fontName);
        const std::string pattern = standIn != standIns_.end() ? standIn->second : DEFAULT_PATTERN;
        face = findInstalled(pattern);
        if (face.empty()) {
            Log::error("desktop", "no installed font for %s (pattern \"%s\")", fontName.c_str(), pattern.c_str());
        } else {
            Log::info("desktop", "font %s stands in for %s", face.file.c_str(), fontName.c_str());
        }
    }
    // An empty face is stored too, so a failed search is neither repeated nor logged again until
    // setStandIn() clears it. Adding to a std::map leaves earlier references valid.
    return resolved_.emplace(fontName, face).first->second;
}

FontFace FontResolver::findInstalled(const std::string& pattern) {
    FontFace face;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (query == nullptr) {
        return face;
    }
    // FcFontMatch() expects both substitutions first: the user's configuration rules, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to match, so it is copied before the pattern is destroyed.
            face.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return face;
}

} // namespace engine
