/*
 * Pins down the text that DataEncryptor produces and what it does with text it can't decrypt.
 * Fixed vectors, output lengths and round trips cover the cipher; the remaining tests cover a
 * separate code that turns digit strings into a letter followed by digits. Both directions report
 * failure by returning an empty string, so a caller can't tell a failed decryption from an
 * encrypted empty text.
 */
#include "storage/DataEncryptor.h"
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

namespace {

const std::string kStoreKey = "Plum=rice/K4";

DataEncryptor& cipher() {
    return DataEncryptor::getInstance();
}

} // namespace

// Vectors from the published XXTEA byte-array implementation (xxtea-node 1.1.5).
TEST(DataEncryptor, MatchesThePublishedVectors) {
    struct Case {
        std::string plain;
        std::string key;
        std::string base64;
    };
    const Case cases[] = {
        {"1", kStoreKey, "NfT2hXrGEL0="},
        {"0", kStoreKey, "LiWo/JUx2HI="},
        {"-5", kStoreKey, "jkkHt1QIgXc="},
        {"1234567", kStoreKey, "Fm4yBwIIbTxJedPv"},
        {"12345678", kStoreKey, "4LLboktNuDDp0WDO"},
        {"hello world", kStoreKey, "bPL1FonqnoZYwxsk49MOVA=="},
        {"0123456789abcdef", kStoreKey, "/FAjGz4hpkFzU7nLJAclRVLpguM="},
        {"abc", "0123456789abcdefXYZ", "pWjvkyg5xno="}, // only the first 16 key bytes count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cipher().encrypt(c.plain, c.key), c.base64) << c.plain;
        EXPECT_EQ(cipher().decrypt(c.base64, c.key), c.plain) << c.plain;
    }
}

TEST(DataEncryptor, OutputLengthFollowsTheWordCount) {
    struct Case {
        size_t plainLength;
        size_t base64Length;
    };
    // The text is padded to whole four-byte words and one length word is added. Five bytes become
    // 8 + 4 = 12 bytes, which Base64 writes as 16 characters; sixteen bytes become 20, written as
    // 28.
    const Case cases[] = {{1, 12}, {4, 12}, {5, 16}, {8, 16}, {16, 28}};
    for (const Case& c : cases) {
        const std::string text = cipher().encrypt(std::string(c.plainLength, 'x'), kStoreKey);
        EXPECT_EQ(text.size(), c.base64Length) << c.plainLength;
        EXPECT_EQ(engine::Base64::decode(text).size(), (c.plainLength + 3) / 4 * 4 + 4);
    }
}

TEST(DataEncryptor, TheEmptyTextIsTheBareLengthWord) {
    // With no data words only the length word remains, and it is zero. It comes out unencrypted,
    // since XXTEA needs at least two words to mix.
    EXPECT_EQ(cipher().encrypt("", kStoreKey), "AAAAAA==");
    EXPECT_EQ(cipher().decrypt("AAAAAA==", kStoreKey), "");
}

TEST(DataEncryptor, InvalidCiphertextsDecryptToNothing) {
    // One data word holds at most four bytes, so a length of 100 can't be true. Encrypting at word
    // level gets such a block past the checks that encrypt would impose on its own output.
    std::vector<uint32_t> claimsHundredBytes = {0x12345678, 100};
    DataEncryptor::encryptWords(claimsHundredBytes, kStoreKey);
    std::string bytes;
    for (const uint32_t word : claimsHundredBytes) {
        // Bytes are taken from the low end of each word first, the order decrypt expects.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>(word >> shift));
        }
    }
    // The last entry is a valid encryption of "1" under kStoreKey, so in the loop only the
    // different key makes it fail. "AAAA" decodes to three bytes, less than one word.
    const std::string cases[] = {
        engine::Base64::encode(bytes), "", "====", "A", "AAAA", "not base64 at all!", "NfT2hXrGEL0=",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(cipher().decrypt(text, "another key"), "") << text;
    }
    // With the right key the block decrypts properly, which leaves the impossible length as the
    // reason for refusal.
    EXPECT_EQ(cipher().decrypt(cases[0], kStoreKey), "");
}

TEST(DataEncryptor, EveryLengthAndByteRoundTrips) {
    std::string plain;
    // The first byte added is zero, so every text after the empty one starts with a null byte and
    // must be handled by length, not as a C string.
    for (int length = 0; length < 70; ++length) {
        EXPECT_EQ(cipher().decrypt(cipher().encrypt(plain, kStoreKey), kStoreKey), plain);
        plain.push_back(static_cast<char>(length * 37));
    }
}

TEST(DataEncryptor, HashDigitsFollowTheWorkedExample) {
    // The first two digits become one letter, so seven digits give six characters.
    EXPECT_EQ(cipher().toHashDigit("0512345", 0, 0), "K20649");
    EXPECT_EQ(cipher().fromHashDigit("K20649", 0, 0), "0512345");
    EXPECT_EQ(cipher().toHashDigit("99", 0, 0), "");
    // The leading pair must be a letter index from 0 to 25, so 27 is refused, whereas 25 is
    // accepted in the test below.
    EXPECT_EQ(cipher().toHashDigit("2700", 0, 0), "");
    // Three digits make a two-character code, which is too short to decode.
    EXPECT_EQ(cipher().toHashDigit("051", 0, 0).size(), 2u);
    EXPECT_EQ(cipher().fromHashDigit(cipher().toHashDigit("051", 0, 0), 0, 0), "");
}

TEST(DataEncryptor, HashDigitsInvertForEveryOffset) {
    const std::string digitStrings[] = {"0000", "2599", "1234567890", "0987654321234567890123"};
    for (const std::string& digits : digitStrings) {
        // Both ranges start below zero and end past the last index, 25 for letters and 9 for
        // digits, so wrapping is exercised at either end.
        for (int letterOffset = -1; letterOffset <= 26; letterOffset += 3) {
            for (int digitOffset = -1; digitOffset <= 10; ++digitOffset) {
                const std::string code = cipher().toHashDigit(digits, letterOffset, digitOffset);
                // This stops the test before code[0] is read from an empty result.
                ASSERT_EQ(code.size(), digits.size() - 1);
                EXPECT_GE(code[0], 'A');
                EXPECT_LE(code[0], 'Z');
                EXPECT_EQ(cipher().fromHashDigit(code, letterOffset, digitOffset), digits)
                    << code << " " << letterOffset << " " << digitOffset;
            }
        }
    }
}
