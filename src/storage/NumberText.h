#pragma once

#include <cstdint>
#include <string_view>

// Number reading with the C library's rules for tables and saved texts: leading white space and one
// sign are skipped, the longest number at the start is read and the rest ignored, and text without a
// number gives 0. Unlike atoi, atoll and strtod it never depends on the process locale (the decimal
// mark is always '.'), and a value beyond the type's range reads as the nearest limit.
class NumberText {
public:
    static int32_t toInt32(std::string_view text);
    static int64_t toInt64(std::string_view text);
    // Decimal and hexadecimal ("0x1p4") forms, "inf" and "nan" as strtod reads them.
    static double toDouble(std::string_view text);
    // toDouble narrowed to a float; beyond the float range gives the largest float of that sign.
    static float toFloat(std::string_view text);
};
