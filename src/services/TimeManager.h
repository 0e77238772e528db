#pragma once

#include "services/TimeServerListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
struct HttpResponse;
}

// The clock the player cannot set: asks the time service for the date and time as a number laid out
// YYYYMMDDHHmmss and keeps the last answer, split by 10000 into a date part (the leading digits) and a
// time part (the last four). Values are 64-bit: the 14-digit answer does not fit 32 bits. A reply that is
// not all digits, or does not fit, is a failed reply: the values stay and the listener hears nothing.
//
// Main thread only.
class TimeManager {
public:
    static constexpr const char* REQUEST_TAG = "Timestamp";

    static TimeManager& getInstance();
    static void destroyInstance();

    ~TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    void setServer(const std::string& url);
    // One GET per call; nothing while no server is set.
    void updateTimeFromServer();
    // Not owned; null for none.
    void setServerTimeListener(TimeServerListener* listener) { listener_ = listener; }

    int64_t getTimestamp() const { return timestamp_; }
    int64_t getDate() const { return date_; }
    int64_t getTime() const { return time_; }

private:
    TimeManager() = default;

    void onReply(const engine::HttpResponse& response);

    std::string serverUrl_;
    int64_t timestamp_ = 0;
    int64_t date_ = 0;
    int64_t time_ = 0;
    TimeServerListener* listener_ = nullptr;
    // Replies that arrive after the manager is gone find this expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
