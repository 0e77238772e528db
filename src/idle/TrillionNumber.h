#pragma once

#include <array>
#include <cstdint>
#include <string>

enum UnitSeparatorType : int {
    THOUSANDS = 0,     // groups of three digits: K, M, B, T, a ... z, aa
    TEN_THOUSANDS = 1, // groups of four digits with the East-Asian myriad suffixes
};

// A non-negative decimal number of 32 digit groups, for idle amounts beyond 64 bits. Group 0 is the
// least significant; every group stays in [0, base). The grouping is one process-wide setting, and
// changing it re-reads existing groups with the new base rather than converting them.
// No screen uses it yet; it stays as part of the library's API.
class TrillionNumber {
public:
    static constexpr int kGroupCount = 32;
    using Groups = std::array<int32_t, kGroupCount>;

    static void setUnitType(UnitSeparatorType type);
    static void init(UnitSeparatorType type) { setUnitType(type); }
    static UnitSeparatorType getUnitType() { return _unitSeparatorType; }

    TrillionNumber() = default;
    TrillionNumber(const TrillionNumber&) = default;
    // Negative values count as 0.
    TrillionNumber(int64_t value) { *this = value; }

    TrillionNumber operator=(const TrillionNumber& other);
    TrillionNumber operator=(int64_t value);
    // Decimal digits, the last ones the least significant; digits beyond 32 groups are ignored.
    TrillionNumber operator=(std::string digits);

    // A sum beyond the largest value wraps.
    TrillionNumber operator+(const TrillionNumber& other) const;
    TrillionNumber operator+=(const TrillionNumber& other);
    // A difference below zero gives zero.
    TrillionNumber operator-(const TrillionNumber& other) const;
    TrillionNumber operator-=(const TrillionNumber& other);
    // Single precision per group: a fraction finer than one unit of group 0 is lost, and a negative
    // factor gives zero.
    TrillionNumber operator*(float factor) const;
    TrillionNumber operator*=(float factor);
    // The ratio of the top three (thousands) or two (ten-thousands) groups; 0 when either side is 0.
    float operator/(const TrillionNumber& other) const;

    bool operator>(const TrillionNumber& other) const { return compare(other) > 0; }
    bool operator>=(const TrillionNumber& other) const { return compare(other) >= 0; }
    bool operator<(const TrillionNumber& other) const { return compare(other) < 0; }
    bool operator<=(const TrillionNumber& other) const { return compare(other) <= 0; }
    bool operator==(const TrillionNumber& other) const { return compare(other) == 0; }
    bool operator!=(const TrillionNumber& other) const { return compare(other) != 0; }

    const Groups& getValues() const { return groups_; }
    // 0 outside 0-31.
    int32_t getValue(int index) const;
    // The suffix of group `index` under the current grouping; "" outside 0-31.
    static std::string getUnit(int index);
    // The highest group above 0; 0 for zero.
    int getLargestUnitIndex() const;

    std::string toString() const;
    // The `count` largest non-zero groups with their suffixes ("1M234K"); "0" for zero.
    std::string toStringWithUnit(int count) const;

private:
    static int32_t base();
    int compare(const TrillionNumber& other) const;

    static UnitSeparatorType _unitSeparatorType;
    Groups groups_{};
};
