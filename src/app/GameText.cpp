/*
 * Turns numbers, dates and lists into text and back. The methods use no hub state, and input that
 * cannot be read gives a plain fallback such as 0 or an empty string instead of an error.
 */
#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "storage/DelimitedText.h"

#include <climits>
#include <cstdlib>
#include <ctime>

// Puts the separator wherever the count of digits still to come is a multiple of the group size.
// 1234567 in groups of 3 breaks before the 2 and the 5, giving "1,234,567" with a comma.
std::string Game::getNumToCommaString(uint64_t value, int groupSize, const std::string& separator) {
    const std::string digits = std::to_string(value);
    // Zero would divide by zero in the remainder below, and a negative size would turn into a huge
    // unsigned one.
    if (groupSize <= 0) {
        return digits;
    }
    std::string grouped;
    const size_t group = static_cast<size_t>(groupSize);
    for (size_t i = 0; i < digits.size(); ++i) {
        // The test for i > 0 keeps "123" from becoming ",123".
        if (i > 0 && (digits.size() - i) % group == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string Game::getDateTxt(int dayOffset) {
    // The offset is widened before the multiplication, so large day counts do not overflow int
    // where time_t is 64 bits wide. Negative offsets give past days.
    const std::time_t when = AppEnvironment::now() + static_cast<std::time_t>(dayOffset) * 86400;
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&when, &local) == nullptr || std::strftime(text, sizeof text, "%Y/%m/%d", &local) == 0) {
        return "";
    }
    return text;
}

std::vector<std::string> Game::getDelimitedStringList(const std::string& text, const std::string& delimiter) {
    return DelimitedText::getDelimitedStringList(text, delimiter);
}

std::vector<int> Game::getDelimitedIntList(const std::string& text, const std::string& delimiter) {
    std::vector<int> values;
    for (const std::string& piece : getDelimitedStringList(text, delimiter)) {
        // A piece without leading digits reads as 0, so it still takes its place in the list.
        const long long value = std::strtoll(piece.c_str(), nullptr, 10);
        // Out of range reads as the nearest int rather than wrapping.
        values.push_back(static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value));
    }
    return values;
}

std::string Game::getStringFromIntList(const std::vector<int>& values, const std::string& separator) {
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
        // Separators go only between values, so an empty list gives an empty string.
        if (i > 0) {
            joined += separator;
        }
        joined += std::to_string(values[i]);
    }
    return joined;
}
