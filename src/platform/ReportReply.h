#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The device report service's JSON reply.
struct ReportReply {
    // "USERID" when it is a positive integer that fits 32 bits; a text, a fraction, 0, a negative or a
    // larger number is none, so a stored device number is never replaced by one that means "none".
    std::optional<int32_t> deviceId;
    // "DIALOGAD" is there, whatever its value.
    bool dialogAds = false;

    // Nothing for a body that is no JSON object.
    static std::optional<ReportReply> parse(std::string_view body);
};
