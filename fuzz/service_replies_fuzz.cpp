// The web services' reply readers on arbitrary bodies: server time, heart time, the device report and
// the house-ad app list. Whatever they accept must hold the promises their callers rely on.
#include "platform/HouseAdAppList.h"
#include "platform/ReportReply.h"
#include "services/ServiceReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (const auto timestamp = ServiceReplies::readServerTimestamp(body); timestamp && *timestamp < 0) {
        std::abort();
    }
    if (const auto seconds = ServiceReplies::readHeartTime(body); seconds && *seconds <= 0) {
        std::abort();
    }
    ReportReply::parse(body);
    const auto apps = HouseAdAppList::parse(std::string(body));
    if (apps.size() > 3) {
        std::abort();
    }
    for (const int launchCount : {-1, 0, 1, 6, INT32_MAX, INT32_MIN}) {
        if (!apps.empty() && HouseAdAppList::pick(launchCount, apps.size()) >= apps.size()) {
            std::abort();
        }
    }
    return 0;
}
