#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Amounts of the idle economy: table values can be anything, so sums and products stop at the
// 64-bit limits rather than overflow.
namespace saturating {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

inline int64_t add(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? kMax : kMin) : sum;
}

inline int64_t multiply(int64_t a, int64_t b) {
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? ((a < 0) != (b < 0) ? kMin : kMax) : product;
}

inline int64_t negate(int64_t value) {
    return value == kMin ? kMax : -value;
}

// Truncation toward zero; NaN gives 0.
inline int64_t fromReal(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact in a double; everything below it converts.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) {
        return kMax;
    }
    return value <= -kLimit ? kMin : static_cast<int64_t>(value);
}

} // namespace saturating
