/*
 * Turns reply bodies into numbers, with readDecimal as the strict core that the other readers
 * share. Anything doubtful becomes nullopt, so callers need no special error value.
 */
#include "services/ServiceReplies.h"

#include "services/JsonReply.h"

#include <limits>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::optional<int64_t> ServiceReplies::readDecimal(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580
        // the digit 7 still fits, giving the 64-bit maximum, while 8 is refused.
        if (value > (kLargest - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<int64_t> ServiceReplies::readServerTimestamp(std::string_view body) {
    return readDecimal(body);
}

std::optional<int64_t> ServiceReplies::readHeartTime(std::string_view body) {
    rapidjson::Document document;
    if (!JsonReply::parse(body, document) || !document.IsObject()) {
        return std::nullopt;
    }
    const auto member = document.FindMember("timeInString");
    if (member == document.MemberEnd() || !member->value.IsString()) {
        return std::nullopt;
    }
    // The explicit length keeps an embedded null character in the text, where it is refused as a
    // non-digit.
    const auto seconds = readDecimal(std::string_view(member->value.GetString(), member->value.GetStringLength()));
    // Zero is refused too, which leaves 0 free for HeartManager to mean that it has no service
    // time.
    if (!seconds || *seconds <= 0) {
        return std::nullopt;
    }
    return seconds;
}
