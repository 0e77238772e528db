#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Readers of the time services' reply bodies. A reply that does not read is no reply: nothing.
class ServiceReplies {
public:
    // Only decimal digits after trimming white space, and a value that fits 64 bits.
    static std::optional<int64_t> readDecimal(std::string_view text);
    // The date service: a bare number such as 20250101123045.
    static std::optional<int64_t> readServerTimestamp(std::string_view body);
    // The heart clock: a JSON object whose string member "timeInString" is a positive decimal number.
    static std::optional<int64_t> readHeartTime(std::string_view body);
};
