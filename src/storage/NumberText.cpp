#include "storage/NumberText.h"

#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text after white space and one sign; `negative` tells which sign it was. A second sign is left
// in front, so nothing reads as a number.
std::string_view unsignedPart(std::string_view text, bool& negative) {
    size_t start = 0;
    while (start < text.size() && isSpace(text[start])) {
        ++start;
    }
    negative = start < text.size() && text[start] == '-';
    if (start < text.size() && (text[start] == '-' || text[start] == '+')) {
        ++start;
    }
    std::string_view rest = text.substr(start);
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        return {};
    }
    return rest;
}

template <typename Integer> Integer toInteger(std::string_view text) {
    bool negative = false;
    const std::string_view digits = unsignedPart(text, negative);
    // Read with the sign in front so that the most negative value is in range.
    std::string signedDigits;
    if (negative) {
        signedDigits.push_back('-');
    }
    size_t count = 0;
    while (count < digits.size() && isDigit(digits[count])) {
        ++count;
    }
    signedDigits.append(digits.substr(0, count));
    Integer value = 0;
    const std::errc code = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value).ec;
    if (code == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<Integer>::min() : std::numeric_limits<Integer>::max();
    }
    return code == std::errc() ? value : 0;
}

// Whether an out-of-range number is too large (rather than too small): the position of its first
// significant digit plus its exponent, in digits of its base. Only called for magnitudes far outside
// the double range, where the sign of that sum decides.
bool isTooLarge(std::string_view number, bool hex) {
    const char exponentMark = hex ? 'p' : 'e';
    long long position = 0;
    bool significant = false;
    bool fraction = false;
    size_t i = 0;
    for (; i < number.size() && lower(number[i]) != exponentMark; ++i) {
        if (number[i] == '.') {
            fraction = true;
            continue;
        }
        if (!significant && number[i] == '0') {
            position -= fraction ? 1 : 0;
            continue;
        }
        significant = true;
        position += fraction ? 0 : 1;
    }
    long long exponent = 0;
    if (i < number.size()) {
        exponent = toInteger<int32_t>(number.substr(i + 1));
    }
    return (hex ? position * 4 : position) + exponent > 0;
}

} // namespace

int32_t NumberText::toInt32(std::string_view text) {
    return toInteger<int32_t>(text);
}

int64_t NumberText::toInt64(std::string_view text) {
    return toInteger<int64_t>(text);
}

double NumberText::toDouble(std::string_view text) {
    bool negative = false;
    std::string_view number = unsignedPart(text, negative);
    const bool hex = number.size() >= 2 && number[0] == '0' && lower(number[1]) == 'x';
    if (hex) {
        number.remove_prefix(2);
    }
    double value = 0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto [end, code] = engine::FloatChars::read(number.data(), number.data() + number.size(), value, format);
    if (code == std::errc::result_out_of_range) {
        const std::string_view matched = number.substr(0, static_cast<size_t>(end - number.data()));
        value = isTooLarge(matched, hex) ? std::numeric_limits<double>::max() : 0.0;
    } else if (code != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

float NumberText::toFloat(std::string_view text) {
    const double value = toDouble(text);
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::fabs(value) > kLargest) {
        return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    return static_cast<float>(value);
}
