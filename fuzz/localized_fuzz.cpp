// The localized-file loader and its look-ups on arbitrary text. The last bytes choose the look-up path.
#include "services/LocalizedTexts.h"

#include <cstdint>
#include <string>
#include <vector>

// Splits the input into the file's text, up to three path indices and a last byte that gives their
// number, then tries the look-ups with five fixed keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t pathLength = size > 0 ? data[size - 1] % 4 : 0;
    // Empty input ends here too, so the subtraction below cannot wrap.
    if (size < pathLength + 1) {
        return 0;
    }
    const size_t textLength = size - 1 - pathLength;
    std::vector<int> indices;
    for (size_t i = 0; i < pathLength; ++i) {
        // Read as signed, so 0xFF becomes -1 and negative indices are tried as well.
        indices.push_back(static_cast<int8_t>(data[textLength + i]));
    }
    LocalizedTexts texts;
    texts.parse(std::string(reinterpret_cast<const char*>(data), textLength));
    for (const char* key : {"TEXT_OK", "TEXT_SHARE_DESC", "PIECE_INFORM", "", "a"}) {
        texts.getString(key, "");
        texts.getString(key, indices, "fallback");
        texts.getStringArraySize(key);
        texts.findString(key);
    }
    return 0;
}
