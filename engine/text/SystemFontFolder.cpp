/*
 * Picks an installed font file, and the face inside it, for the language of a text. The language
 * tag is reduced to a script, the script gives an ordered list of file names, and find returns the
 * first one that exists in the folder and has a usable face. For a CJK collection the face is
 * looked up by opening the file with FreeType and comparing family names, so a collection that
 * lacks the script's face is passed over for the next file. Nothing is kept between calls.
 */
#include "engine/text/SystemFontFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <vector>

namespace engine {
namespace {

enum class Script { Latin, Japanese, Korean, SimplifiedChinese, TraditionalChinese };

Script scriptOf(const std::string& language) {
    const auto startsWith = [&language](const char* prefix) {
        return language.rfind(prefix, 0) == 0;
    };
    if (startsWith("ja")) {
        return Script::Japanese;
    }
    if (startsWith("ko")) {
        return Script::Korean;
    }
    if (startsWith("zh")) {
        // "zh-Hant", "zh-TW", "zh-HK" and "zh-MO" give the traditional script; a bare "zh" or
        // "zh-CN" gives the simplified one.
        const bool traditional = language.find("Hant") != std::string::npos ||
                                 language.find("TW") != std::string::npos || language.find("HK") != std::string::npos ||
                                 language.find("MO") != std::string::npos;
        return traditional ? Script::TraditionalChinese : Script::SimplifiedChinese;
    }
    return Script::Latin;
}

struct Candidate {
    const char* file;
    // For a collection: the end of the family name of the script's face, and its usual index.
    const char* familySuffix;
    int usualIndex;
};

// In the order a phone is most likely to have them, newest first.
std::vector<Candidate> candidatesFor(Script script) {
    switch (script) {
    case Script::Japanese:
        return {{"NotoSansCJK-Regular.ttc", " JP", 0},
                {"NotoSansJP-Regular.otf", nullptr, 0},
                {"DroidSansJapanese.ttf", nullptr, 0},
                {"DroidSansFallback.ttf", nullptr, 0}};
    case Script::Korean:
        return {{"NotoSansCJK-Regular.ttc", " KR", 1},
                {"NotoSansKR-Regular.otf", nullptr, 0},
                {"DroidSansFallback.ttf", nullptr, 0}};
    case Script::SimplifiedChinese:
        return {{"NotoSansCJK-Regular.ttc", " SC", 2},
                {"NotoSansSC-Regular.otf", nullptr, 0},
                {"DroidSansFallback.ttf", nullptr, 0}};
    case Script::TraditionalChinese:
        return {{"NotoSansCJK-Regular.ttc", " TC", 3},
                {"NotoSansTC-Regular.otf", nullptr, 0},
                {"DroidSansFallback.ttf", nullptr, 0}};
    case Script::Latin:
        break;
    }
    return {{"Roboto-Regular.ttf", nullptr, 0},
            {"RobotoStatic-Regular.ttf", nullptr, 0},
            {"NotoSans-Regular.ttf", nullptr, 0},
            {"DroidSans.ttf", nullptr, 0}};
}

bool endsWith(const char* text, const char* suffix) {
    const std::string whole = text != nullptr ? text : "";
    const std::string end = suffix;
    // The size test comes first because the subtraction is unsigned and would wrap for a short
    // name. With "Noto Sans CJK JP" and " JP" the 3 characters from position 13 are compared.
    return whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0;
}

// The index of the collection's face whose family name ends with the suffix; the usual index when
// the names cannot be read, -1 when the collection has no such face.
int faceIndexIn(const std::string& path, const char* familySuffix, int usualIndex) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return usualIndex;
    }
    int found = usualIndex;
    FT_Face first = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &first) == 0) {
        const FT_Long faces = first->num_faces;
        FT_Done_Face(first);
        // The collection can be read, so the usual index no longer counts: only a matching name
        // sets a result, and the loop runs while found is negative.
        found = -1;
        for (FT_Long i = 0; i < faces && found < 0; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), i, &face) == 0) {
                found = endsWith(face->family_name, familySuffix) ? static_cast<int>(i) : -1;
                FT_Done_Face(face);
            }
        }
    }
    FT_Done_FreeType(library);
    return found;
}

} // namespace

FontFace SystemFontFolder::find(const std::string& language) const {
    std::error_code error;
    for (const Candidate& candidate : candidatesFor(scriptOf(language))) {
        const std::string path = (std::filesystem::path(folder_) / candidate.file).string();
        // With an error_code a missing or unreadable path gives false instead of an exception.
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        const int index =
            candidate.familySuffix == nullptr ? 0 : faceIndexIn(path, candidate.familySuffix, candidate.usualIndex);
        // A collection without the script's face gave -1; the loop then goes on to the next file
        // in the list.
        if (index >= 0) {
            return {path, index};
        }
    }
    return {};
}

} // namespace engine
