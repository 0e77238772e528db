/*
 * Holds three separate text codings: XXTEA in Base64, a letter followed by digits for digit
 * strings, and Hashids for hex text. Encryption packs bytes into 32-bit words, appends the length,
 * runs the block steps and unpacks again; decryption goes the other way and uses the length as its
 * validity check. Nothing is remembered between calls, so both directions need the same key,
 * offsets or salt.
 */
#include "storage/DataEncryptor.h"

#include "engine/core/Base64.h"
#include "storage/Hashids.h"

#include <array>
#include <cstdio>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;

constexpr unsigned int kHashMinLength = 8;
// Encoding and decoding must share this alphabet, as the Hashids shuffles start from its order.
constexpr const char* kHashAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

using Key = std::array<uint32_t, 4>;

// Bytes go in low byte first, whatever the machine's own order, so a key gives the same words
// everywhere: "abcd" starts with 0x64636261.
Key prepareKey(const std::string& key) {
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size() && i < key.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(key[i]);
    }
    Key words{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    }
    return words;
}

// The XXTEA mixing term. Decryption subtracts what encryption added, so both must pass the same
// sum, neighbours, position and e.
uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const Key& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

std::vector<uint32_t> packLittleEndian(const std::string& bytes) {
    // Rounds up to whole words, and the unused high bytes stay zero: 5 bytes take 2 words.
    std::vector<uint32_t> words((bytes.size() + 3) / 4);
    for (size_t i = 0; i < bytes.size(); ++i) {
        words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * (i % 4));
    }
    return words;
}

std::string unpackLittleEndian(const std::vector<uint32_t>& words, size_t byteCount) {
    std::string bytes(byteCount, '\0');
    for (size_t i = 0; i < byteCount; ++i) {
        bytes[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
    }
    return bytes;
}

int mod(int value, int divisor) {
    // `%` keeps the sign of the dividend, so negatives are lifted afterwards: mod(-3, 10) is 7.
    return (value % divisor + divisor) % divisor;
}

// The leading decimal digits of `text`, reduced modulo 26 so that codes of any length stay exact.
int leadingNumberMod26(const std::string& text, size_t from) {
    int value = 0;
    for (size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value * 10 + (text[i] - '0')) % 26;
    }
    return value;
}

int letterOffsetOrZero(int offset) {
    return offset >= 0 && offset <= 25 ? offset : 0;
}
int digitOffsetOrZero(int offset) {
    return offset >= 0 && offset <= 9 ? offset : 0;
}

} // namespace

DataEncryptor& DataEncryptor::getInstance() {
    static DataEncryptor instance;
    return instance;
}

void DataEncryptor::encryptWords(std::vector<uint32_t>& v, const std::string& key) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    const Key k = prepareKey(key);
    uint32_t z = v[n - 1];
    uint32_t y;
    uint32_t sum = 0;
    // Short arrays get more rounds: 2 words take 6 + 52 / 2 = 32, 53 or more take 6.
    for (uint32_t q = 6 + 52 / static_cast<uint32_t>(n); q > 0; --q) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            // z carries the word just written into the next step, so the words must be handled in
            // this order. p leaves the loop as n - 1, ready for the wrap-around step.
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void DataEncryptor::decryptWords(std::vector<uint32_t>& v, const std::string& key) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    const Key k = prepareKey(key);
    uint32_t z;
    uint32_t y = v[0];
    const uint32_t q = 6 + 52 / static_cast<uint32_t>(n);
    // Starts at the sum encryption ended on, wrapped to 32 bits in the same way, and counts down
    // to 0. The rounds are thus undone last to first, and so are the words within each.
    for (uint32_t sum = q * kDelta; sum != 0; sum -= kDelta) {
        const uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
    }
}

std::string DataEncryptor::encrypt(const std::string& plainText, const std::string& key) const {
    std::vector<uint32_t> words = packLittleEndian(plainText);
    // Lets decrypt() tell text from padding: 5 bytes become 2 words plus this one, so 12 bytes of
    // ciphertext.
    words.push_back(static_cast<uint32_t>(plainText.size()));
    encryptWords(words, key);
    return engine::Base64::encode(unpackLittleEndian(words, words.size() * 4));
}

std::string DataEncryptor::decrypt(const std::string& base64Text, const std::string& key) const {
    std::vector<uint32_t> words = packLittleEndian(engine::Base64::decode(base64Text));
    if (words.empty()) {
        return {};
    }
    decryptWords(words, key);
    const uint32_t n = static_cast<uint32_t>(words.size() * 4);
    // The length has to end inside the last data word: 3 words make n 12, so 5 to 8 pass.
    const uint32_t m = words.back();
    // Unsigned on purpose: with n < 7 the lower bound wraps and nothing is valid.
    if (m < n - 7 || m > n - 4) {
        return {};
    }
    return unpackLittleEndian(words, m);
}

std::string DataEncryptor::toHashDigit(const std::string& digits, int letterOffset, int digitOffset) const {
    const int a = letterOffsetOrZero(letterOffset);
    const int b = digitOffsetOrZero(digitOffset);
    const size_t count = digits.size();
    if (count < 3) {
        return {};
    }
    std::vector<int> d(count);
    for (size_t i = 0; i < count; ++i) {
        d[i] = digits[i] - '0';
    }
    // This pair becomes the letter, hence the limit of 25; in "0512345" it is 5.
    const int v = 10 * d[0] + d[1];
    if (v > 25) {
        return {};
    }
    std::vector<int> out(count - 2);
    for (size_t j = 0; j < out.size(); ++j) {
        // Each digit is shifted by its position plus b, so 12345 with b 0 becomes 13579. Swapping
        // pairs then gives 31759.
        int s = b + static_cast<int>(j);
        if (s > 9) {
            s -= 10;
        }
        out[j] = mod(d[j + 2] + s, 10);
    }
    for (size_t k = 0; k + 1 < out.size(); k += 2) {
        std::swap(out[k], out[k + 1]);
    }
    // The last digit is added to the others but stays as it is, because fromHashDigit() needs it
    // to subtract again: 31759 becomes 20649.
    const size_t last = out.size() - 1;
    for (size_t k = 0; k < last; ++k) {
        out[k] = (out[k] + out[last]) % 10;
    }
    std::string tail;
    for (const int digit : out) {
        tail.push_back(static_cast<char>('0' + digit));
    }
    // 20649 modulo 26 is 5, so a pair of 5 gives letter 10, which is K.
    const int letter = mod(v + a + leadingNumberMod26(tail, 0), 26);
    return static_cast<char>('A' + letter) + tail;
}

// Takes the steps of toHashDigit() back in reverse order: letter, last digit, swaps, position
// shift. For "K20649" the letter gives 10 - 5 = 5, and the digits go through 31759 and 13579 to
// 12345.
std::string DataEncryptor::fromHashDigit(const std::string& code, int letterOffset, int digitOffset) const {
    const int a = letterOffsetOrZero(letterOffset);
    const int b = digitOffsetOrZero(digitOffset);
    const size_t count = code.size();
    if (count < 3) {
        return {};
    }
    std::vector<int> d(count);
    for (size_t i = 0; i < count; ++i) {
        d[i] = code[i] - '0';
    }
    const int letter = code[0] - 'A';
    const int k = (leadingNumberMod26(code, 1) + a) % 26;
    const int v = letter < k ? letter - k + 26 : letter - k;
    for (size_t i = 1; i + 1 < count; ++i) {
        d[i] = mod(d[i] - d[count - 1], 10);
    }
    for (size_t i = 1; i + 1 < count; i += 2) {
        std::swap(d[i], d[i + 1]);
    }
    std::string out;
    // Counting down undoes the shift: with b 0 it adds 10, 9, 8 and so on, which modulo 10 takes
    // away 0, 1, 2.
    int n = 10 - b;
    for (size_t i = 1; i < count; ++i) {
        out.push_back(static_cast<char>('0' + mod(d[i] + (n < 0 ? n + 10 : n), 10)));
        --n;
    }
    char prefix[16];
    // Two places bring back the leading zero of a small pair, so 5 prints as "05".
    std::snprintf(prefix, sizeof prefix, "%02d", v);
    return prefix + out;
}

std::string DataEncryptor::toHash(const std::string& hex, const std::string& salt) const {
    return hashidsxx::Hashids(salt, kHashMinLength, kHashAlphabet).encodeHex(hex);
}

std::string DataEncryptor::fromHash(const std::string& hash, const std::string& salt) const {
    return hashidsxx::Hashids(salt, kHashMinLength, kHashAlphabet).decodeHex(hash);
}
