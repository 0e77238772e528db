/*
 * Extracts one whole number from a JSON reply, checking every step of the structure before reading
 * it and answering nullopt at the first mismatch.
 */
#include "app/PlayerCenteredScores.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>

std::optional<int> PlayerCenteredScores::parseRank(const std::string& json) {
    rapidjson::Document document;
    // Iterative: the reply comes from outside, and a deeply nested one must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    // The order matters: Size and the index are valid only on an array, and element 0 exists only
    // once the size is known.
    if (document.HasParseError() || !document.IsArray() || document.Size() != 1 || !document[0].IsObject()) {
        return std::nullopt;
    }
    const auto rank = document[0].FindMember("rank");
    if (rank == document[0].MemberEnd() || !rank->value.IsNumber()) {
        return std::nullopt;
    }
    // Cutting the fraction before the range test lets 2147483647.5 pass as 2147483647.
    const double value = std::trunc(rank->value.GetDouble());
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}
