#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The value cipher of the save store: XXTEA over the bytes with their length appended as a last
// word, wrapped in Base64. Output is byte-identical to the common published XXTEA byte-array form.
// Stateless; the key comes with every call.
class DataEncryptor {
public:
    static DataEncryptor& getInstance();

    // Base64 of the ciphertext. The empty text gives the unencrypted length word: "AAAAAA==".
    std::string encrypt(const std::string& plainText, const std::string& key) const;
    // The plain text, or "" when the text does not decrypt to a valid length.
    std::string decrypt(const std::string& base64Text, const std::string& key) const;

    // Digit-code transform: "0512345" becomes "K20649" with both offsets 0. Codes of fewer than three
    // digits or with a first pair above 25 give "".
    std::string toHashDigit(const std::string& digits, int letterOffset, int digitOffset) const;
    std::string fromHashDigit(const std::string& code, int letterOffset, int digitOffset) const;

    // Hashids of the hex digits with that salt, minimum length 8 and the alphabet 0-9A-Z, and back.
    std::string toHash(const std::string& hex, const std::string& salt) const;
    std::string fromHash(const std::string& hash, const std::string& salt) const;

    // The XXTEA block steps, in place. Arrays of fewer than two words are left unchanged. Only the
    // first 16 bytes of the key are read; a shorter key is filled up with zero bytes.
    static void encryptWords(std::vector<uint32_t>& words, const std::string& key);
    static void decryptWords(std::vector<uint32_t>& words, const std::string& key);

private:
    DataEncryptor() = default;
};
