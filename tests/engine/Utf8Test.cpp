/*
 * Checks how many bytes a UTF-8 code point takes and that malformed input has length zero.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, SequenceLengthAcceptsOnlyWellFormedCodePoints) {
    struct Case {
        const char* name;
        std::string text;
        size_t length;
    };
    const Case cases[] = {
        {"ascii", "a", 1},
        {"two bytes", "\xC3\xA9", 2},
        {"three bytes (kana)", "\xE3\x81\x82", 3},
        {"four bytes", "\xF0\x9F\x8D\xB1", 4},
        {"overlong", "\xC0\x80", 0},
        {"overlong three", "\xE0\x80\x80", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"stray continuation", "\x80", 0},
        {"cut short", "\xE3\x81", 0},
        {"bad continuation", "\xE3\x41\x82", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Utf8::sequenceLength(c.text, 0), c.length);
        // A step moves one byte even where the length is 0, as for a stray "\x80", so a loop over
        // bad text cannot stall.
        EXPECT_EQ(engine::Utf8::step(c.text, 0), c.length > 0 ? c.length : 1);
    }
    // The end of the text has no sequence.
    EXPECT_EQ(engine::Utf8::sequenceLength("a", 1), 0u);
}
