/*
 * Pins the text that Hashids makes from lists of 64-bit numbers and checks that decoding gives the
 * lists back. Fixed pairs of input and output catch a change that round trips alone would miss,
 * since encode and decode could drift together. A codec takes its salt, minimum length and
 * alphabet once, at construction, and a hash is read back by a codec built from the same three.
 * The last test checks the hex form through DataEncryptor, where a key takes part in the hash.
 */
#include "storage/Hashids.h"
#include "storage/DataEncryptor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using hashidsxx::Hashids;

namespace {

struct Vector {
    std::string salt;
    // A lower bound that pads short hashes: {1, 2, 3} gives the 6 characters "laHquq" at 0, and at
    // 8 the same text with one more character on each side, "GlaHquq0".
    unsigned int minLength;
    std::string alphabet;
    std::vector<uint64_t> numbers;
    std::string hash;
};

// Outputs of the published algorithm for the default alphabet and a small custom one.
const std::vector<Vector> kPublished = {
    {"this is my salt", 0, Hashids::kDefaultAlphabet, {1, 2, 3}, "laHquq"},
    {"this is my salt", 0, Hashids::kDefaultAlphabet, {12345}, "NkK9"},
    {"this is my salt", 0, Hashids::kDefaultAlphabet, {0}, "5x"},
    {"this is my salt", 8, Hashids::kDefaultAlphabet, {1}, "gB0NV05e"},
    {"this is my salt", 8, Hashids::kDefaultAlphabet, {1, 2, 3}, "GlaHquq0"},
    {"", 0, Hashids::kDefaultAlphabet, {1, 2, 3}, "o2fXhV"},
    {"", 0, Hashids::kDefaultAlphabet, {18446744073709551615ull}, "AOo9Ql5nQR1VO"},
    {"this is my salt", 0, "abcdefghij1234567890", {1, 2, 3, 4, 5}, "37cji0f0ad"},
    // A repeated character counts once.
    {"salt", 0, "aabcdefghijklmnopq", {1, 2, 3}, "ppiocd"},
    {"salt", 0, "abcdefghijklmnopq", {1, 2, 3}, "ppiocd"},
};

} // namespace

TEST(Hashids, MatchesThePublishedOutputsBothWays) {
    for (const Vector& v : kPublished) {
        const Hashids codec(v.salt, v.minLength, v.alphabet);
        EXPECT_EQ(codec.encode(v.numbers), v.hash) << v.salt << " / " << v.alphabet;
        // Padded rows pass here too, so decode has to drop the padding by itself.
        EXPECT_EQ(codec.decode(v.hash), v.numbers) << v.hash;
    }
}

TEST(Hashids, EmptyListsAndMinimumLength) {
    const Hashids codec("salt", 8);
    EXPECT_EQ(codec.encode(std::vector<uint64_t>{}), "");
    EXPECT_TRUE(codec.decode("").empty());
    // The last value is 2^64 - 1, the largest a uint64_t holds, so an overflow while the digits
    // are gathered would show.
    for (uint64_t n : {0ull, 1ull, 99ull, 123456789ull, 18446744073709551615ull}) {
        const std::string hash = codec.encode({n});
        EXPECT_GE(hash.size(), 8u) << n;
        // Braces make a list holding n; parentheses would ask for n zeros.
        EXPECT_EQ(codec.decode(hash), std::vector<uint64_t>{n});
    }
    const Hashids longer("salt", 40);
    const std::vector<uint64_t> numbers{7, 0, 42};
    EXPECT_EQ(longer.encode(numbers).size(), 40u);
    EXPECT_EQ(longer.decode(longer.encode(numbers)), numbers);
    EXPECT_EQ(longer.encode(numbers.begin(), numbers.end()), longer.encode(numbers));
}

TEST(Hashids, HexForms) {
    const Hashids codec("this is my salt");
    // A digit 1 goes in front of the hex before it is read as a number, so "ff" becomes 0x1ff and
    // leading zeros survive the way back.
    EXPECT_EQ(codec.encodeHex("ff"), codec.encode({0x1ff}));
    EXPECT_EQ(codec.decodeHex(codec.encodeHex("ff")), "ff");
    EXPECT_EQ(codec.encodeHex("deadbeef"), "kRNrpKlJ");
    // Characters that are not hex digits are skipped, which leaves just the 1.
    EXPECT_EQ(codec.encodeHex("xx-1-zz"), codec.encodeHex("1"));
    const std::string longHex = "0123456789abcdef0123456789ABCDEF00";
    // Hex is cut into runs of 12 digits, each with its own leading 1. These 34 digits split into
    // 12, 12 and 10, giving three numbers.
    EXPECT_EQ(codec.encodeHex(longHex), codec.encode({0x10123456789ab, 0x1cdef01234567, 0x189ABCDEF00}));
    // Letter case is not kept: the digits come back in lower case.
    EXPECT_EQ(codec.decodeHex(codec.encodeHex(longHex)), "0123456789abcdef0123456789abcdef00");
    EXPECT_EQ(codec.encodeHex(""), "");
}

TEST(Hashids, RejectsTooSmallAnAlphabet) {
    // 15 distinct characters, none of them a separator.
    try {
        Hashids codec("", 0, "abdegjklmnopqrv");
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Alphabet must contain at least 16 unique characters");
    }
    // Length does not help: 24 characters here, but one distinct.
    EXPECT_THROW(Hashids("", 0, "aaaaaaaaaaaaaaaaaaaaaaaa"), std::runtime_error);
    EXPECT_NO_THROW(Hashids("", 0, "abdegjklmnopqrvw"));
}

TEST(Hashids, CopiesAndMovesKeepTheCodec) {
    Hashids original("pepper", 6, "0123456789abcdefghij");
    const std::string hash = original.encode({5, 6});
    const Hashids copy = original;
    Hashids moved = std::move(original);
    EXPECT_EQ(copy.encode({5, 6}), hash);
    // The extra parentheses keep the comma between 5 and 6 from splitting the macro's arguments.
    EXPECT_EQ(moved.decode(hash), (std::vector<uint64_t>{5, 6}));
    moved = copy;
    EXPECT_EQ(moved.encode({5, 6}), hash);
}

// Salt and alphabet bytes from 0x80 are negative in the shuffle; every index still lands inside its
// string (the sanitizers of the dev build watch), and lists still come back.
TEST(Hashids, BytesBeyondAsciiInSaltAndAlphabet) {
    const std::vector<uint64_t> numbers{0, 1, 255, 4096, 18446744073709551615ull, 7};
    // The literal ends after \x80 on purpose: a hex escape takes in all hex digits that follow, so
    // "abde" in the same literal would become part of it.
    const std::string highAlphabet = std::string("\xFF\xFE\x80", 3) + "abdegjklmnopqrvwxyz";
    for (const auto& [salt, alphabet] :
         std::vector<std::pair<std::string, std::string>>{{"\xC3\xA9", Hashids::kDefaultAlphabet},
                                                          {"\xFF", Hashids::kDefaultAlphabet},
                                                          {std::string(300, '\x80'), Hashids::kDefaultAlphabet},
                                                          {"salt", highAlphabet},
                                                          {"\xFF\x01", highAlphabet}}) {
        // 0 leaves the hash unpadded and 30 asks for padding, which draws on the shuffled alphabet
        // as well.
        for (unsigned int minLength : {0u, 30u}) {
            const Hashids codec(salt, minLength, alphabet);
            const std::string hash = codec.encode(numbers);
            EXPECT_GE(hash.size(), minLength);
            EXPECT_EQ(codec.decode(hash), numbers) << "salt of " << salt.size() << " bytes";
        }
    }
}

TEST(Hashids, InvalidTextDecodesWithoutChecks) {
    const Hashids codec("salt");
    // A filled list is therefore no proof that the text came from encode; a caller who needs that
    // has to check it separately.
    EXPECT_FALSE(codec.decode("not a hash at all!").empty());
}

TEST(DataEncryptorHash, HexRoundTripsThroughTheHashForm) {
    const DataEncryptor& cipher = DataEncryptor::getInstance();
    const std::string hash = cipher.toHash("ff", "k");
    EXPECT_EQ(hash, "J952RN7D");
    EXPECT_EQ(cipher.fromHash(hash, "k"), "ff");
    // The leading zeros of the third value would be lost if the hex were treated as a plain
    // number.
    for (const char* hex : {"0", "1234abcd", "00000000000000000000000001"}) {
        const std::string encoded = cipher.toHash(hex, "Plum");
        EXPECT_GE(encoded.size(), 8u);
        EXPECT_EQ(encoded.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
        EXPECT_EQ(cipher.fromHash(encoded, "Plum"), hex);
    }
    EXPECT_NE(cipher.toHash("1234abcd", "Plum"), cipher.toHash("1234abcd", "Rice"));
}
