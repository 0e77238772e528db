#pragma once

#include <charconv>

namespace engine {

// Floating-point std::from_chars for the C++ libraries that lack it (LLVM's before its latest
// releases, the NDK's), with the same results: decimal numbers read exactly and without the locale
// through fast_float (std::chars_format::general), hexadecimal ones without "0x"
// (std::chars_format::hex), and "inf", "infinity" and "nan" in both. A number beyond the type's
// range, too large or too small to be anything but 0, is result_out_of_range with `ptr` after it and
// `value` left as it was; text with no number at its start is invalid_argument with `ptr` at first.
class FloatChars {
public:
    static std::from_chars_result read(const char* first, const char* last, double& value,
                                       std::chars_format format = std::chars_format::general);
    static std::from_chars_result read(const char* first, const char* last, float& value,
                                       std::chars_format format = std::chars_format::general);
};

} // namespace engine
