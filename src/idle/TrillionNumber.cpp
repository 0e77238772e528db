/*
 * Does the arithmetic and printing for amounts split into groups of three or four digits. The
 * grouping is shared by the whole process, and base(), the ratio weights and the printers all look
 * it up at the moment of use, so it has to be chosen before numbers are filled. Addition,
 * subtraction and scaling walk from the lowest group up, passing a carry or borrow along, while
 * comparison, ratio and text start at the top.
 */
#include "idle/TrillionNumber.h"

#include "engine/core/ProcessState.h"
#include "storage/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Indexed by UnitSeparatorType, like the tables below, so the entries must stay in the order of
// the enum's values.
constexpr int32_t kUnitSeparators[] = {1000, 10000};
constexpr int kDigitsPerGroup[] = {3, 4};
// The weight of the top group in a ratio: about the precision of a float over the groups that count.
constexpr double kRatioWeight[] = {1e9, 1e8};
constexpr int kRatioGroups[] = {3, 2};

constexpr const char* kUnits[2][TrillionNumber::kGroupCount] = {
    {"",  "K", "M", "B", "T", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
     "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "aa"},
    {"",   "万", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載", "極", "恒", "河", "沙",
     "阿", "憎", "祇", "那", "由", "多", "不", "可", "思", "議", "天", "鐚", "攀", "彝", "營", "恵"},
};

// A float product truncated toward zero, held in 64 bits so that large factors cannot overflow.
int64_t truncated(float value) {
    // Just under 2^63, because converting a float beyond the int64_t range is undefined. NaN needs
    // its own test, since clamp would let it through.
    constexpr float kLimit = 9.2e18f;
    return std::isnan(value) ? 0 : static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

UnitSeparatorType TrillionNumber::_unitSeparatorType = THOUSANDS;

void TrillionNumber::setUnitType(UnitSeparatorType type) {
    // The function-local static registers the callback once, on the first call, however often the
    // unit type is set.
    static const engine::ProcessState::Registration registration(
        "TrillionNumber unit type", engine::ResetRegistry::Level::Application, [] { _unitSeparatorType = THOUSANDS; });
    // Whatever is not TEN_THOUSANDS becomes THOUSANDS, which keeps the value usable as an index
    // into the two-entry tables.
    _unitSeparatorType = type == TEN_THOUSANDS ? TEN_THOUSANDS : THOUSANDS;
}

int32_t TrillionNumber::base() {
    return kUnitSeparators[_unitSeparatorType];
}

TrillionNumber TrillionNumber::operator=(const TrillionNumber& other) {
    groups_ = other.groups_;
    return *this;
}

TrillionNumber TrillionNumber::operator=(int64_t value) {
    groups_.fill(0);
    value = std::max<int64_t>(value, 0);
    // Peels off one group per round: in thousands, 1234567 fills 567, 234 and 1.
    for (int i = 0; i < kGroupCount; ++i) {
        if (value < base()) {
            groups_[i] = static_cast<int32_t>(value);
            break;
        }
        groups_[i] = static_cast<int32_t>(value % base());
        value /= base();
    }
    return *this;
}

TrillionNumber TrillionNumber::operator=(std::string digits) {
    groups_.fill(0);
    const long long d = kDigitsPerGroup[_unitSeparatorType];
    const long long length = static_cast<long long>(digits.size());
    for (int i = 0; i < kGroupCount; ++i) {
        // Groups are cut from the end of the text, and the topmost may be short. For "12345" in
        // thousands, start is 2 and gives "345", then -1 and gives "12", then -4, which ends the
        // loop.
        const long long start = length - d * (i + 1);
        if (start <= -d) {
            break;
        }
        const std::string piece =
            digits.substr(static_cast<size_t>(std::max(start, 0LL)), static_cast<size_t>(start < 0 ? d + start : d));
        // The clamp keeps the group inside [0, base) even when the piece carries a minus sign.
        groups_[i] = static_cast<int32_t>(std::clamp<int64_t>(NumberText::toInt64(piece), 0, base() - 1));
    }
    return *this;
}

TrillionNumber TrillionNumber::operator+(const TrillionNumber& other) const {
    TrillionNumber sum;
    int32_t carry = 0;
    for (int i = 0; i < kGroupCount; ++i) {
        int32_t s = groups_[i] + other.groups_[i] + carry;
        carry = 0;
        if (s >= base()) {
            carry = s / base();
            s %= base();
        }
        sum.groups_[i] = s;
    }
    return sum;
}

TrillionNumber TrillionNumber::operator+=(const TrillionNumber& other) {
    return *this = *this + other;
}

TrillionNumber TrillionNumber::operator-(const TrillionNumber& other) const {
    TrillionNumber difference;
    // Ruling out a smaller left side first guarantees that no borrow is left over after the top
    // group.
    if (!(*this >= other)) {
        return difference;
    }
    int32_t borrow = 0;
    for (int i = 0; i < kGroupCount; ++i) {
        int32_t d = groups_[i] - other.groups_[i] - borrow;
        borrow = 0;
        if (d < 0) {
            d += base();
            borrow = 1;
        }
        difference.groups_[i] = d;
    }
    return difference;
}

TrillionNumber TrillionNumber::operator-=(const TrillionNumber& other) {
    return *this = *this - other;
}

TrillionNumber TrillionNumber::operator*(float factor) const {
    TrillionNumber product;
    // Written as a negated test so that NaN is turned away together with negative factors.
    if (!(factor >= 0)) {
        return product;
    }
    int64_t carry = 0;
    for (int i = 0; i < kGroupCount; ++i) {
        int64_t t = truncated(static_cast<float>(groups_[i]) * factor) + carry;
        if (i < kGroupCount - 1) {
            const int32_t above = base() * groups_[i + 1];
            // Brings down the part of the group above that its own truncation drops. For 1K times
            // 0.5, group 1 truncates to 0, and here 1000 * 0.5 puts 500 into group 0.
            t += truncated(static_cast<float>(above) * factor) % base();
        }
        product.groups_[i] = static_cast<int32_t>(t % base());
        carry = (t - product.groups_[i]) / base();
    }
    return product;
}

TrillionNumber TrillionNumber::operator*=(float factor) {
    return *this = *this * factor;
}

float TrillionNumber::operator/(const TrillionNumber& other) const {
    const int top = std::max(getLargestUnitIndex(), other.getLargestUnitIndex());
    const int count = std::min(top + 1, kRatioGroups[_unitSeparatorType]);
    float a = 0;
    float b = 0;
    for (int p = 0; p < count; ++p) {
        // Both sides are weighed from the same top group, each lower one counting a base less.
        // 1M500K over 500K becomes 1.5e9 over 5e8, which is 3.
        const double weight = kRatioWeight[_unitSeparatorType] / std::pow(static_cast<double>(base()), p);
        a = static_cast<float>(a + groups_[top - p] * weight);
        b = static_cast<float>(b + other.groups_[top - p] * weight);
    }
    if (a == 0 || b == 0) {
        return 0;
    }
    return a / b;
}

int TrillionNumber::compare(const TrillionNumber& other) const {
    // The highest group that differs decides, whatever the lower ones hold.
    for (int i = kGroupCount - 1; i >= 0; --i) {
        if (groups_[i] != other.groups_[i]) {
            return groups_[i] > other.groups_[i] ? 1 : -1;
        }
    }
    return 0;
}

int32_t TrillionNumber::getValue(int index) const {
    return index >= 0 && index < kGroupCount ? groups_[index] : 0;
}

std::string TrillionNumber::getUnit(int index) {
    return index >= 0 && index < kGroupCount ? kUnits[_unitSeparatorType][index] : "";
}

int TrillionNumber::getLargestUnitIndex() const {
    for (int i = kGroupCount - 1; i > 0; --i) {
        if (groups_[i] > 0) {
            return i;
        }
    }
    return 0;
}

std::string TrillionNumber::toString() const {
    std::string text;
    // Groups below the first printed one need their leading zeros: 1 followed by 5 must read
    // "1005", not "15".
    const char* padded = _unitSeparatorType == THOUSANDS ? "%03d" : "%04d";
    char buffer[16];
    for (int i = kGroupCount - 1; i >= 0; --i) {
        if (text.empty() && groups_[i] == 0) {
            continue;
        }
        std::snprintf(buffer, sizeof buffer, text.empty() ? "%d" : padded, groups_[i]);
        text += buffer;
    }
    return text.empty() ? "0" : text;
}

std::string TrillionNumber::toStringWithUnit(int count) const {
    std::string text;
    int printed = 0;
    for (int i = kGroupCount - 1; i >= 0; --i) {
        // Zero groups are passed over without using up the count, so 1000005 with a count of 2
        // gives "1M5".
        if (groups_[i] == 0) {
            continue;
        }
        text += std::to_string(groups_[i]) + getUnit(i);
        if (++printed >= count) {
            return text;
        }
    }
    return text.empty() ? "0" : text;
}
