#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Stepping through UTF-8 text one code point at a time.
struct Utf8 {
    // The length of the well-formed sequence that starts at `at`, or 0 when the bytes there are not
    // one: a stray or cut-short byte, an overlong form, a surrogate, anything above U+10FFFF.
    static size_t sequenceLength(std::string_view text, size_t at);
    // How far the next code point reaches: a well-formed sequence, or one byte for anything else, so
    // a walker always moves on and never reads past the end.
    static size_t step(std::string_view text, size_t at);
    // Code points in the text, counting each malformed byte as one.
    static size_t length(std::string_view text);
    // Whole-text conversions; false (and `out` unspecified) for malformed input or, going back, a
    // surrogate or a value above U+10FFFF.
    static bool toCodePoints(std::string_view text, std::u32string& out);
    static bool fromCodePoints(std::u32string_view codePoints, std::string& out);
};

} // namespace engine
