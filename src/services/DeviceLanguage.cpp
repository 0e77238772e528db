/*
 * Reduces locale names of different forms to language, script and region, and looks the result up
 * as one number. The POSIX and language-tag readers only split their text; both finish in codeFor,
 * where letter case is evened out and the choice is made. Nothing here reports an error: whatever
 * is not recognised ends as 0.
 */
#include "services/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

std::string lowercase(std::string text) {
    for (char& c : text) {
        // The cast matters here and in the helpers below: these C functions are undefined for
        // negative values, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string uppercase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// True for empty text, so callers check the length first.
template <typename Test> bool allOf(const std::string& text, Test test) {
    return std::all_of(text.begin(), text.end(), test);
}

// The result has at least one element, since the loop also runs for empty text; callers rely on
// that for front(). "zh_CN_#Hans" gives "zh", "CN" and "#Hans".
std::vector<std::string> subtags(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("-_", start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The script says it where the device names one; otherwise the places that write simplified
// characters: mainland China, Singapore and Malaysia.
bool isSimplifiedChinese(const std::string& script, const std::string& region) {
    // Expects a lowercase script and an uppercase region. A named script wins: "hant" with "CN" is
    // traditional.
    if (script == "hans" || script == "hant") {
        return script == "hans";
    }
    return region == "CN" || region == "SG" || region == "MY";
}

} // namespace

int DeviceLanguage::codeFor(const std::string& language, const std::string& script, const std::string& region) {
    static const std::map<std::string, int> codes = {
        {"en", 0},  {"fr", 3},  {"it", 4},  {"de", 5},  {"es", 6},  {"nl", 7},  {"ru", 8},
        {"ko", 9},  {"ja", 10}, {"hu", 11}, {"pt", 12}, {"ar", 13}, {"nb", 14}, {"nn", 14},
        {"no", 14}, {"pl", 15}, {"tr", 16}, {"uk", 17}, {"ro", 18}, {"bg", 19},
    };
    const std::string name = lowercase(language);
    // Chinese stays out of the table because its code depends on more than the language: "zh" with
    // "TW" gives 1, with "SG" 2.
    if (name == "zh") {
        return isSimplifiedChinese(lowercase(script), uppercase(region)) ? 2 : 1;
    }
    const auto found = codes.find(name);
    return found == codes.end() ? 0 : found->second;
}

int DeviceLanguage::codeForLocaleName(const std::string& localeName) {
    // "zh_CN.UTF-8", "zh_TW@stroke": language, then the territory; no script in POSIX names.
    const std::vector<std::string> parts = subtags(localeName.substr(0, localeName.find_first_of(".@")));
    return codeFor(parts.front(), "", parts.size() > 1 ? parts[1] : "");
}

int DeviceLanguage::codeForLanguageTag(const std::string& tag) {
    const std::vector<std::string> parts = subtags(tag);
    std::string script;
    std::string region;
    // The first fitting subtag wins, and length tells them apart: four letters are a script, two
    // letters or three digits a region, as in "es-419". Others, empty ones included, are skipped.
    for (size_t i = 1; i < parts.size(); ++i) {
        // Java's Locale.toString puts the script last, behind "#".
        const std::string subtag = !parts[i].empty() && parts[i][0] == '#' ? parts[i].substr(1) : parts[i];
        if (subtag.size() == 1) {
            break; // an extension or private use: nothing after it is a script or region
        }
        if (script.empty() && subtag.size() == 4 && allOf(subtag, isLetter)) {
            script = subtag;
        } else if (region.empty() && ((subtag.size() == 2 && allOf(subtag, isLetter)) ||
                                      (subtag.size() == 3 && allOf(subtag, isDigit)))) {
            region = subtag;
        }
    }
    return codeFor(parts.front(), script, region);
}

int DeviceLanguage::fromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is set and not empty decides alone: LC_ALL=C gives 0 even when
        // LANG is ja_JP.UTF-8.
        if (const char* value = std::getenv(variable); value && *value) {
            return codeForLocaleName(value);
        }
    }
    return 0;
}
