/*
 * Reduces locale names, language tags and environment variables to a language and a country, which
 * codeFor maps to a number. Only Chinese depends on the country; an unknown or empty language
 * gives 0.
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
        // The cast matters because std::tolower is undefined for negative char values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

int DeviceLanguage::codeFor(const std::string& language, const std::string& country) {
    static const std::map<std::string, int> codes = {
        {"en", 0},  {"fr", 3},  {"it", 4},  {"de", 5},  {"es", 6},  {"nl", 7},  {"ru", 8},
        {"ko", 9},  {"ja", 10}, {"hu", 11}, {"pt", 12}, {"ar", 13}, {"nb", 14}, {"nn", 14},
        {"no", 14}, {"pl", 15}, {"tr", 16}, {"uk", 17}, {"ro", 18}, {"bg", 19},
    };
    const std::string name = lowercase(language);
    if (name == "zh") {
        // A case-sensitive search within the region text: "CN" gives 2, while "TW" or no country
        // gives 1.
        return country.find("CN") != std::string::npos ? 2 : 1;
    }
    const auto found = codes.find(name);
    return found == codes.end() ? 0 : found->second;
}

int DeviceLanguage::codeForLocaleName(const std::string& localeName) {
    // Cuts off encoding and modifier: "ja_JP.UTF-8" becomes "ja_JP", then "ja" and "JP", which
    // gives 10.
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    const size_t separator = name.find_first_of("_-");
    if (separator == std::string::npos) {
        return codeFor(name, "");
    }
    return codeFor(name.substr(0, separator), name.substr(separator + 1));
}

int DeviceLanguage::codeForLanguageTag(const std::string& tag) {
    std::vector<std::string> subtags;
    size_t start = 0;
    // The <= lets an empty tag still produce one empty subtag, which front() below relies on.
    while (start <= tag.size()) {
        const size_t end = std::min(tag.find_first_of("-_", start), tag.size());
        subtags.push_back(tag.substr(start, end - start));
        start = end + 1;
    }
    std::string country;
    // The first subtag shaped like a region, two letters or three digits, wins. In "zh-Hant-TW"
    // the four-letter "Hant" is passed over and "TW" gives 1; "zh_CN_#Hans" stops at "CN" and
    // gives 2.
    for (size_t i = 1; i < subtags.size() && country.empty(); ++i) {
        const std::string& subtag = subtags[i];
        const bool letters = subtag.size() == 2 && std::isalpha(static_cast<unsigned char>(subtag[0])) &&
                             std::isalpha(static_cast<unsigned char>(subtag[1]));
        const bool digits = subtag.size() == 3 && std::all_of(subtag.begin(), subtag.end(), [](char c) {
                                return std::isdigit(static_cast<unsigned char>(c)) != 0;
                            });
        if (letters || digits) {
            country = subtag;
            for (char& c : country) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
    }
    return codeFor(subtags.front(), country);
}

int DeviceLanguage::fromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (const char* value = std::getenv(variable); value && *value) {
            return codeForLocaleName(value);
        }
    }
    return 0;
}
