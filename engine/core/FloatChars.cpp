/*
 * Turns text into a float or double, writing `value` only when the read succeeds. Both overloads
 * go through readNumber, which sends the hex format to readHex and any other to readDecimal.
 * Decimal text is parsed by fast_float and then checked for results that overflowed or vanished.
 * Hex text is gathered into a 64-bit integer and a power of two, which roundHex rounds once to the
 * target type.
 */
#include "engine/core/FloatChars.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

// Hexadecimal digits kept exactly; later ones only count as "something below".
constexpr uint64_t kMantissaFull = uint64_t{1} << 60;
// Far beyond any exponent that gives a finite non-zero value, and safe to add to.
constexpr long long kExponentLimit = 1000000000;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char l = lower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// fast_float reads beyond-range numbers as infinity or 0 without saying so; the text tells.
bool namesInfinity(const char* first, const char* last) {
    if (first != last && *first == '-') {
        ++first;
    }
    return first != last && lower(*first) == 'i';
}

// Stops at the exponent, whose digits do not make a number non-zero: 0e5 is a true 0, while 1e-999
// has a 1 and so must have underflowed.
bool hasNonZeroDigit(const char* first, const char* last) {
    for (; first != last && lower(*first) != 'e'; ++first) {
        if (*first >= '1' && *first <= '9') {
            return true;
        }
    }
    return false;
}

template <typename T> std::from_chars_result readDecimal(const char* first, const char* last, T& value) {
    T parsed{};
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc()) {
        return {first, std::errc::invalid_argument};
    }
    if ((std::isinf(parsed) && !namesInfinity(first, result.ptr)) ||
        (parsed == 0 && hasNonZeroDigit(first, result.ptr))) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {result.ptr, std::errc()};
}

// mantissa x 2^exponent (mantissa not 0, `sticky` when non-zero digits followed the kept ones),
// rounded once to the nearest T, ties to even, subnormals included.
template <typename T>
std::from_chars_result roundHex(uint64_t mantissa, long long exponent, bool sticky, bool negative, const char* end,
                                T& value) {
    // Moves the top set bit to bit 63 without changing the value. A mantissa of 0 would loop
    // forever, so readHex returns before calling with one.
    while ((mantissa & (uint64_t{1} << 63)) == 0) {
        mantissa <<= 1;
        --exponent;
    }
    constexpr long long kDigits = std::numeric_limits<T>::digits;
    constexpr long long kLowestLead = std::numeric_limits<T>::min_exponent - 1;
    constexpr long long kHighestLead = std::numeric_limits<T>::max_exponent - 1;
    const long long lead = exponent + 63;
    if (lead > kHighestLead) {
        return {end, std::errc::result_out_of_range};
    }
    // Below the smallest normal number each power of two costs one bit of precision. For double, a
    // lead of -1074 leaves 53 - 52 = 1 bit and -1075 leaves none, which makes `dropped` 64.
    const long long precision = lead < kLowestLead ? kDigits - (kLowestLead - lead) : kDigits;
    const long long dropped = 64 - precision;
    uint64_t kept = 0;
    // Shifting by 64 would be undefined, so that case is handled apart. Past 64 the value is under
    // half the smallest subnormal and `kept` stays 0.
    if (dropped < 64) {
        kept = mantissa >> dropped;
        const uint64_t rest = mantissa & ((uint64_t{1} << dropped) - 1);
        const uint64_t half = uint64_t{1} << (dropped - 1);
        if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
            ++kept;
        }
    } else if (dropped == 64) {
        // Everything lies below the last place: more than half of it rounds up.
        kept = mantissa > (uint64_t{1} << 63) || sticky ? 1 : 0;
    }
    if (kept == 0) {
        return {end, std::errc::result_out_of_range};
    }
    const T result = std::ldexp(static_cast<T>(kept), static_cast<int>(exponent + dropped));
    // Rounding up can carry past the largest finite value even with `lead` in range: as a double,
    // 1.fffffffffffff8p1023 becomes 2^1024.
    if (std::isinf(result)) {
        return {end, std::errc::result_out_of_range};
    }
    value = negative ? -result : result;
    return {end, std::errc()};
}

template <typename T> std::from_chars_result readHex(const char* first, const char* last, T& value) {
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) {
        ++at;
    }
    // Neither letter is a hex digit, so these can only be names; passing `first` keeps the sign.
    if (at != last && (lower(*at) == 'i' || lower(*at) == 'n')) {
        return readDecimal(first, last, value);
    }
    uint64_t mantissa = 0;
    long long exponent = 0;
    bool sticky = false;
    bool digits = false;
    bool fraction = false;
    for (; at != last; ++at) {
        if (*at == '.' && !fraction) {
            fraction = true;
            continue;
        }
        const int digit = hexValue(*at);
        if (digit < 0) {
            break;
        }
        digits = true;
        // Below 2^60 one more digit still fits in 64 bits. For 1.8p1 the digits give 24 with
        // exponent -4, the p part makes it -3, and 24 / 8 = 3.
        if (mantissa < kMantissaFull) {
            mantissa = mantissa * 16 + static_cast<uint64_t>(digit);
            exponent -= fraction ? 4 : 0;
        } else {
            sticky = sticky || digit != 0;
            // A dropped integer digit still scales the number by 16; a dropped fraction digit does
            // not.
            exponent += fraction ? 0 : 4;
        }
    }
    if (!digits) {
        return {first, std::errc::invalid_argument};
    }
    if (at != last && lower(*at) == 'p') {
        const char* mark = at + 1;
        const bool negativeExponent = mark != last && *mark == '-';
        if (mark != last && (*mark == '-' || *mark == '+')) {
            ++mark;
        }
        long long power = 0;
        const char* digit = mark;
        for (; digit != last && *digit >= '0' && *digit <= '9'; ++digit) {
            // Stops growing at the limit so it cannot overflow, while the loop still consumes the
            // remaining digits and `ptr` lands after them.
            power = power < kExponentLimit ? power * 10 + (*digit - '0') : power;
        }
        // Without a digit the p is not part of the number: 1p+ reads as 1 with `ptr` at the p.
        if (digit != mark) {
            exponent += negativeExponent ? -power : power;
            at = digit;
        }
    }
    // Keeps the sign, so -0 gives a negative zero.
    if (mantissa == 0) {
        value = negative ? -T(0) : T(0);
        return {at, std::errc()};
    }
    return roundHex(mantissa, exponent, sticky, negative, at, value);
}

template <typename T>
std::from_chars_result readNumber(const char* first, const char* last, T& value, std::chars_format format) {
    if (first == nullptr || first >= last) {
        return {first, std::errc::invalid_argument};
    }
    return format == std::chars_format::hex ? readHex(first, last, value) : readDecimal(first, last, value);
}

} // namespace

std::from_chars_result FloatChars::read(const char* first, const char* last, double& value, std::chars_format format) {
    return readNumber(first, last, value, format);
}

std::from_chars_result FloatChars::read(const char* first, const char* last, float& value, std::chars_format format) {
    return readNumber(first, last, value, format);
}

} // namespace engine
