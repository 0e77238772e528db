/*
 * Asks fontconfig for the installed face closest to a pattern and copies its file and index out,
 * releasing every pattern it made on the way.
 */
#include "engine/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

// The installed faces of a desktop or a phone's test machine, through fontconfig.
namespace engine {

FontResolver::~FontResolver() {
    FcFini();
}

FontFace FontResolver::findInstalled(const std::string& pattern) {
    FontFace face;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (query == nullptr) {
        return face;
    }
    // Both substitutions must come before the match: they add the configured aliases and fill in
    // unset properties.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to match, so it is copied before that is destroyed.
            face.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return face;
}

} // namespace engine
