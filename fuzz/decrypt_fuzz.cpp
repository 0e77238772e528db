// The value cipher's decryption on arbitrary text and keys, and the round trip of the bytes as plain text.
#include "storage/DataEncryptor.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t keyLength = data[0] % 24;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string key = rest.substr(0, keyLength);
    const std::string text = rest.substr(key.size());
    DataEncryptor& cipher = DataEncryptor::getInstance();
    const std::string plain = cipher.decrypt(text, key);
    if (plain.size() > text.size()) {
        std::abort();
    }
    if (cipher.decrypt(cipher.encrypt(text, key), key) != text) {
        std::abort();
    }
    return 0;
}
