#pragma once

// The platform's language codes that the game accepts. They are stored in the save data, so the
// values are fixed.
enum LanguageCode : int {
    ENGLISH = 0,
    CHINESE_TRADITIONAL = 1,
    CHINESE_SIMPLIFIED = 2,
    JAPANESE = 10,
};
