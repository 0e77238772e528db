/*
 * Checks Base64 encoding and decoding against fixed pairs, against text with stray characters, and
 * by round trips over slices of growing length.
 */
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

using engine::Base64;

TEST(Base64, EncodesTheStandardVectorsWithFill) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The zero bytes need an explicit length, or the string would end at the first one. The last
    // row splits into the six-bit values 62, 63, 62, 63, which are the two symbols outside letters
    // and digits.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, DecodeSkipsForeignCharactersAndStopsAtFillOrZeroByte) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Zm9v\nYmFy", "foobar"},
        {"Z m-9*v", "foo"},
        {"Zg==Zm9v", "f"},
        {std::string("Zm9v\0YmFy", 9), "foo"},
        {"Zm9vY", "foo"}, // a lone last character carries fewer than 8 bits
        {"====", ""},
        {"!!!!", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    // 37 leaves remainder 1 when divided by 3, so successive lengths go through each fill case:
    // none, two and one.
    for (size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string slice = bytes.substr(0, length);
        const std::string text = Base64::encode(slice);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(Base64::decode(text), slice);
    }
}
