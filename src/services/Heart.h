#pragma once

#include "services/HeartManager.h"

#include <cstdint>
#include <memory>
#include <string>

// A regenerating lives counter: at most `maximum` hearts, one back every `secondsPerHeart` seconds of
// the heart clock, the count saved as "HEART_COUNT" through the save store. Its owner calls tick()
// regularly. The clock uses the heart time service of the installed service addresses.
//
// Main thread only.
// No screen uses it yet; it stays as part of the library's API.
class Heart {
public:
    static constexpr int DEFAULT_MAXIMUM = 5;
    static constexpr int DEFAULT_SECONDS_PER_HEART = 1800;
    static constexpr const char* SERVICE_FILE = "getCurrentTime.php";

    Heart();
    Heart(const Heart&) = delete;
    Heart& operator=(const Heart&) = delete;

    void init(int maximum, int secondsPerHeart);
    void setMaxHeart(int maximum) { maximum_ = maximum; }
    void setSecondPerHeart(int seconds) { secondsPerHeart_ = seconds; }
    int getMaxHeart() const { return maximum_; }
    int getSecondPerHeart() const { return secondsPerHeart_; }
    int getHeartCount() const { return count_; }
    int64_t getTimerCountToNextHeart() { return manager_->getNextHeartTime(secondsPerHeart_); }

    // `advanceClock`: the regeneration clock moves on by the hearts added (below the maximum).
    void addHeart(int hearts, bool advanceClock);
    // False, changing nothing, for n <= 0 or more than there are.
    bool removeHeart(int hearts);
    // At most one heart per call.
    void tick();

    void loadData();
    void saveData();

    void setCanGetServerTime(bool allowed) { manager_->setCanGetServerTime(allowed); }
    void updateServerTime() { manager_->updateServerTime(); }
    void setServerInform(const std::string& base, const std::string& file, const std::string& credentials) {
        manager_->setServerInform(base, file, credentials);
    }
    HeartManager& manager() { return *manager_; }

private:
    std::unique_ptr<HeartManager> manager_;
    int maximum_ = DEFAULT_MAXIMUM;
    int secondsPerHeart_ = DEFAULT_SECONDS_PER_HEART;
    int count_ = DEFAULT_MAXIMUM;
};
