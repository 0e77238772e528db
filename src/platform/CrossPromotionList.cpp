/*
 * Turns a downloaded JSON body into entries and chooses one of them by launch count. Neither
 * function keeps state: parse copies the strings out of the JSON document, so the entries outlive
 * it, while pick returns a pointer into the caller's vector, valid only as long as that vector is
 * alive and unchanged.
 */
#include "platform/CrossPromotionList.h"

#include <rapidjson/document.h>

#include <cstdint>

namespace {

constexpr const char* kAppMembers[] = {"App1", "App2", "App3"};

std::string stringMember(const rapidjson::Value& object, const char* name) {
    // FindMember may only be called on an object, so an "App1" that is, say, a number still gives
    // an entry, with both texts empty.
    if (!object.IsObject()) {
        return "";
    }
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return "";
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

} // namespace

std::vector<CrossPromotionEntry> CrossPromotionList::parse(std::string_view body) {
    rapidjson::Document document;
    document.Parse(body.data(), body.size());
    std::vector<CrossPromotionEntry> entries;
    if (document.HasParseError() || !document.IsObject()) {
        return entries;
    }
    for (const char* name : kAppMembers) {
        const auto member = document.FindMember(name);
        if (member != document.MemberEnd()) {
            entries.push_back({stringMember(member->value, "img"), stringMember(member->value, "URL")});
        }
    }
    return entries;
}

const CrossPromotionEntry* CrossPromotionList::pick(const std::vector<CrossPromotionEntry>& entries, int launchCount) {
    if (entries.empty()) {
        return nullptr;
    }
    const auto count = static_cast<int64_t>(entries.size());
    // Widening to 64 bits first keeps the sum from overflowing near the int limit. With 3 entries,
    // launch counts 1, 2, 3 and 4 give 0, 1, 2 and 0.
    int64_t index = (static_cast<int64_t>(launchCount) + count - 1) % count;
    // The remainder takes the sign of the dividend: count -3 with 3 entries gives -1, which
    // becomes 2.
    if (index < 0) {
        index += count;
    }
    return &entries[static_cast<size_t>(index)];
}
