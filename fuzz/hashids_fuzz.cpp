// The Hashids codec on arbitrary salts, alphabets and hash text: construction either throws its one
// error or gives a codec whose decoding stays inside its strings, and a list it encodes comes back.
#include "storage/Hashids.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const size_t saltLength = data[0] % 32;
    const size_t alphabetLength = data[1] % 80;
    const unsigned int minLength = data[2] % 48;
    const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::string salt = rest.substr(0, saltLength);
    const std::string alphabet = alphabetLength == 0 ? std::string(hashidsxx::Hashids::kDefaultAlphabet)
                                                     : rest.substr(salt.size(), alphabetLength);
    const std::string hash = rest.substr(std::min(rest.size(), salt.size() + alphabetLength));
    try {
        const hashidsxx::Hashids codec(salt, minLength, alphabet);
        const std::vector<uint64_t> numbers = codec.decode(hash);
        codec.decodeHex(hash);
        const std::string encoded = codec.encode(numbers);
        if (encoded.size() < (numbers.empty() ? 0 : minLength) || codec.decode(encoded) != numbers) {
            std::abort();
        }
        codec.encodeHex(hash);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
