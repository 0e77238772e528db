#pragma once

#include "engine/core/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>

// The hearts' clock. Measures elapsed time on the device clock (DeviceClock) and, when allowed,
// compares it with the heart time service to learn how far the player has moved the device clock
// since the first comparison, and cancels that shift. Arithmetic is 64-bit; the saved keys keep 32-bit
// seconds (the stored forms stay readable by older builds; they run out in 2038).
//
// Saved through the save store: "HM_LAST_SAVE_TIME" and "HM_DIFF_TIME" as decimal texts, the flag
// "HM_HAS_DT_RECORD". A reply that is not a JSON object with a positive decimal "timeInString" is a
// failed reply: no difference is recorded and nothing is saved.
//
// Main thread only.
// No screen uses it yet; it stays as part of the library's API.
class HeartManager {
public:
    static constexpr const char* REQUEST_TAG = "HeartManager";

    enum Status { COUNTING = 0, NO_RECORD = 1, REQUESTING = 2 };

    HeartManager();
    ~HeartManager();
    HeartManager(const HeartManager&) = delete;
    HeartManager& operator=(const HeartManager&) = delete;

    void loadData();
    // The last save time only.
    void saveData();
    void updateCurrentTimeFromLocal();
    // Hearts regenerated since the last save time, one per `secondsPerHeart`; 0 for a non-positive
    // period, while the status is not COUNTING, or when the clock went back.
    int getNewHeartsCount(int secondsPerHeart);
    // Seconds until the next heart; 0 while a request is out.
    int64_t getNextHeartTime(int secondsPerHeart);
    // Moves the last save time on by hearts x seconds; to now when there is none or both are negative.
    void addLastSaveTime(int hearts, int secondsPerHeart);
    void saveToCurrentTime() { addLastSaveTime(-1, -1); }

    void updateCurrentTimeFromServer();
    // Only while comparison with the service is allowed.
    void updateServerTime();
    void setCanGetServerTime(bool allowed);
    // `credentials` is "user:password".
    void setServerInform(const std::string& base, const std::string& file, const std::string& credentials);
    void setServerAuth();
    void onHttpRequestCompleted(const engine::HttpResponse& response);
    int getStatus() const;

    bool hasDifferenceRecord() const { return hasDifferenceRecord_; }
    int64_t getDifference() const { return difference_; }
    int64_t getShift() const { return shift_; }
    int64_t getLastSaveTime() const { return lastSaveTime_; }
    int64_t getServerTime() const { return serverTime_; }
    bool isRequestInProgress() const { return requestInProgress_; }

private:
    int64_t correction() const;
    void saveAll();

    bool canGetServerTime_ = false;
    bool hasDifferenceRecord_ = false;
    int64_t difference_ = 0;
    int64_t shift_ = 0;
    int64_t lastSaveTime_ = 0;
    bool requestInProgress_ = false;
    int64_t localTime_ = 0;
    int64_t serverTime_ = 0;
    std::string serviceBase_;
    std::string serviceFile_;
    std::string credentials_;
    engine::HttpRequest request_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
