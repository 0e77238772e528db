// Base64 decoding of arbitrary text; encoding must bring any bytes back unchanged.
#include "engine/core/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Base64;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string decoded = Base64::decode(input);
    if (decoded.size() > size / 4 * 3 + 2 || Base64::decode(Base64::encode(decoded)) != decoded) {
        std::abort();
    }
    if (Base64::decode(Base64::encode(input)) != input) {
        std::abort();
    }
    return 0;
}
