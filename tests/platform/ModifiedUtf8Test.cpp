#include "platform/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct Case {
    const char* what;
    std::string utf8;
    std::string modified;
};

// Texts that are valid on both sides and convert into each other exactly.
const Case kRoundTrips[] = {
    {"ascii", "com.velmora.kobaru", "com.velmora.kobaru"},
    {"empty", "", ""},
    {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
    {"japanese", "\xE5\xBC\x81\xE5\xBD\x93", "\xE5\xBC\x81\xE5\xBD\x93"},
    {"nul", "a\0b"s,
     "a\xC0\x80"
     "b"},
    {"bento emoji becomes two surrogates", "\xF0\x9F\x8D\xB1", "\xED\xA0\xBC\xED\xBD\xB1"},
    {"highest code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
    {"last before surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
};

TEST(ModifiedUtf8, ValidTextsConvertBothWaysExactly) {
    for (const Case& c : kRoundTrips) {
        EXPECT_EQ(ModifiedUtf8::fromUtf8(c.utf8), c.modified) << c.what;
        EXPECT_EQ(ModifiedUtf8::toUtf8(c.modified), c.utf8) << c.what;
    }
}

TEST(ModifiedUtf8, InvalidNativeBytesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"stray continuation", "a\x80", "a" + replacement},
        {"truncated sequence at the end", "a\xE5\xBC", "a" + replacement + replacement},
        {"overlong slash", "\xC0\xAF", replacement + replacement},
        {"encoded nul is not native UTF-8", "\xC0\x80", replacement + replacement},
        {"surrogate written in UTF-8", "\xED\xA0\x80", replacement + replacement + replacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        {"five-byte lead", "\xF8", replacement},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModifiedUtf8::fromUtf8(c.utf8), c.modified) << c.what;
    }
}

TEST(ModifiedUtf8, UnpairedSurrogatesAndFourByteFormsFromJavaBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"lone high surrogate", "x" + replacement + "y", "x\xED\xA0\xBCy"},
        {"lone low surrogate", replacement, "\xED\xBD\xB1"},
        {"high surrogate at the end", replacement, "\xED\xA0\xBC"},
        {"low before high", replacement + replacement, "\xED\xBD\xB1\xED\xA0\xBC"},
        {"four-byte form is not modified UTF-8", replacement + replacement + replacement + replacement,
         "\xF0\x9F\x8D\xB1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModifiedUtf8::toUtf8(c.modified), c.utf8) << c.what;
    }
}

} // namespace
