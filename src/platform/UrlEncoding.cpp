#include "platform/UrlEncoding.h"

#include <cctype>

std::string UrlEncoding::encodeQueryValue(const std::string& value) {
    constexpr const char* kHexDigits = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0f];
        }
    }
    return encoded;
}
