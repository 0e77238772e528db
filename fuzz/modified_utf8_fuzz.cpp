// Any bytes in either direction: the modified form never holds a raw NUL or a four-byte sequence (a
// checking VM aborts on those), and what comes back is UTF-8 that survives another round unchanged.
#include "platform/ModifiedUtf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkModifiedForm(const std::string& modified) {
    for (const char c : modified) {
        const auto byte = static_cast<unsigned char>(c);
        check(byte != 0 && byte < 0xF0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string modified = ModifiedUtf8::fromUtf8(bytes);
    checkModifiedForm(modified);
    const std::string utf8 = ModifiedUtf8::toUtf8(modified);
    check(ModifiedUtf8::fromUtf8(utf8) == modified);
    check(ModifiedUtf8::toUtf8(ModifiedUtf8::fromUtf8(utf8)) == utf8);

    const std::string fromJava = ModifiedUtf8::toUtf8(bytes);
    const std::string sentBack = ModifiedUtf8::fromUtf8(fromJava);
    checkModifiedForm(sentBack);
    check(ModifiedUtf8::toUtf8(sentBack) == fromJava);
    return 0;
}
