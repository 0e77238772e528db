#pragma once

#include <string>

// Turns a device locale into the platform's language code: 0 English (and every language the
// platform does not know), 1 Chinese in traditional characters, 2 Chinese in simplified characters
// (script Hans, or no script and the region CN, SG or MY), 3 French, 4 Italian, 5 German,
// 6 Spanish, 7 Dutch, 8 Russian, 9 Korean, 10 Japanese, 11 Hungarian, 12 Portuguese, 13 Arabic,
// 14 Norwegian, 15 Polish, 16 Turkish, 17 Ukrainian, 18 Romanian, 19 Bulgarian.
class DeviceLanguage {
public:
    // `language` is an ISO 639-1 code ("zh"), `script` an ISO 15924 code ("Hant") or empty, `region`
    // an ISO 3166 code ("TW") or empty; letter case does not matter.
    static int codeFor(const std::string& language, const std::string& script, const std::string& region);
    // From a POSIX locale name such as "ja_JP.UTF-8".
    static int codeForLocaleName(const std::string& localeName);
    // From a device's language tag: BCP 47 as Java's Locale.toLanguageTag gives it ("zh-Hant-TW",
    // "ja-JP") or the underscore form of Locale.toString ("zh_CN_#Hans").
    static int codeForLanguageTag(const std::string& tag);
    // The desktop's device language: LC_ALL, LC_MESSAGES, then LANG.
    static int fromEnvironment();
};
