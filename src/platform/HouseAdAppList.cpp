#include "platform/HouseAdAppList.h"

#include "services/JsonReply.h"

#include <cstdio>

namespace {

constexpr int kAppMembers = 3;

std::string stringMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return {};
    }
    return {member->value.GetString(), member->value.GetStringLength()};
}

} // namespace

std::vector<HouseAdAppList::App> HouseAdAppList::parse(const std::string& body) {
    rapidjson::Document document;
    std::vector<App> apps;
    if (!JsonReply::parse(body, document) || !document.IsObject()) {
        return apps;
    }
    for (int i = 1; i <= kAppMembers; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "App%d", i);
        const auto member = document.FindMember(name);
        if (member == document.MemberEnd() || !member->value.IsObject()) {
            continue;
        }
        apps.push_back({stringMember(member->value, "img"), stringMember(member->value, "URL")});
    }
    return apps;
}

int HouseAdAppList::nextLaunchCount(int stored) {
    // An out-of-range value is replaced before the increment, so 7 gives 0, just as -1 does. A
    // stored 6 becomes 7 and wraps to 1, so 0 does not return in the normal cycle.
    const int previous = stored < FIRST_LAUNCH || stored > MAX_LAUNCH_COUNT ? FIRST_LAUNCH : stored;
    const int next = previous + 1;
    return next > MAX_LAUNCH_COUNT ? 1 : next;
}

size_t HouseAdAppList::pick(int launchCount, size_t count) {
    // This avoids a remainder by zero. The 0 returned is no valid index into an empty list, so the
    // caller must check for apps first.
    if (count == 0) {
        return 0;
    }
    const long long n = static_cast<long long>(count);
    // With 3 apps, launch 0 gives index 2 and launch 1 gives index 0.
    const long long remainder = (static_cast<long long>(launchCount) + n - 1) % n;
    return static_cast<size_t>(remainder < 0 ? remainder + n : remainder);
}
