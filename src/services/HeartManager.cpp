/*
 * Counts regenerated hearts by dividing the device-clock seconds since a saved moment by the heart
 * period, after taking off the amount by which the device clock was moved. The first good reply of
 * the time service fixes a baseline difference between the two clocks; later replies yield the
 * shift against that baseline. Counting and countdown both subtract the same correction, so they
 * agree on when a heart is due. While a request is out both answer 0. setServerInform has to run
 * before a request can leave, because it builds the request that is sent.
 */
#include "services/HeartManager.h"

#include "engine/core/Base64.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "services/DeviceClock.h"
#include "services/ServiceReplies.h"
#include "storage/DataManager.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kTag = "HeartManager";
constexpr const char* kKeyLastSaveTime = "HM_LAST_SAVE_TIME";
constexpr const char* kKeyHasDifference = "HM_HAS_DT_RECORD";
constexpr const char* kKeyDifference = "HM_DIFF_TIME";
// How far the service's time may lie from the device clock. A clock years off (a dead clock battery)
// is what the comparison is for, but the difference and the later shift must both fit the 32-bit
// saved seconds; a time read from the wrong layout (a date as digits) lands millennia away.
constexpr int64_t kPlausibleSeconds = 30LL * 365 * 24 * 3600;

// The stored keys hold 32-bit seconds.
int64_t toStored(int64_t seconds) {
    return std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// The sign is taken off first because readDecimal accepts digits only: "-5" is read as 5 and
// negated. A magnitude outside 32 bits counts as damage, since 2147483648 clamps to 2147483647 and
// no longer matches itself.
int64_t loadSeconds(const char* key) {
    const std::string text = DataManager::getInstance().loadData(key, "0", true);
    const bool negative = !text.empty() && text.front() == '-';
    const auto magnitude = ServiceReplies::readDecimal(negative ? std::string_view(text).substr(1) : text);
    if (!magnitude || *magnitude != toStored(*magnitude)) {
        engine::Log::warn(kTag, "%s does not read as seconds; starting from 0", key);
        return 0;
    }
    return negative ? -*magnitude : *magnitude;
}

void saveSeconds(const char* key, int64_t seconds) {
    DataManager::getInstance().saveData(key, std::to_string(toStored(seconds)), true);
}

} // namespace

HeartManager::HeartManager() {
    loadData();
}

HeartManager::~HeartManager() = default;

void HeartManager::loadData() {
    hasDifferenceRecord_ = DataManager::getInstance().loadData(kKeyHasDifference, false, true);
    difference_ = loadSeconds(kKeyDifference);
    lastSaveTime_ = loadSeconds(kKeyLastSaveTime);
}

void HeartManager::saveData() {
    saveSeconds(kKeyLastSaveTime, lastSaveTime_);
}

void HeartManager::saveAll() {
    DataManager::getInstance().saveData(kKeyHasDifference, hasDifferenceRecord_, true);
    saveSeconds(kKeyDifference, difference_);
    saveSeconds(kKeyLastSaveTime, lastSaveTime_);
}

void HeartManager::updateCurrentTimeFromLocal() {
    localTime_ = DeviceClock::now();
}

int64_t HeartManager::correction() const {
    // A failed reply sets serverTime_ to 0, which suspends the correction without forgetting
    // shift_. Forbidding the service has the same effect.
    return hasDifferenceRecord_ && canGetServerTime_ && serverTime_ != 0 ? shift_ : 0;
}

int HeartManager::getNewHeartsCount(int secondsPerHeart) {
    if (secondsPerHeart <= 0 || getStatus() != COUNTING) {
        return 0;
    }
    updateCurrentTimeFromLocal();
    // With a last save at 1000, a local time of 8200 and a shift of 3600, 3600 seconds have
    // passed. A period of 1800 then gives two hearts, where the uncorrected clock would give four.
    const int64_t elapsed = localTime_ - lastSaveTime_ - correction();
    if (elapsed < secondsPerHeart) {
        return 0;
    }
    // The quotient is capped while still 64-bit, so a huge gap cannot wrap when narrowed to int.
    return static_cast<int>(std::min<int64_t>(elapsed / secondsPerHeart, std::numeric_limits<int>::max()));
}

int64_t HeartManager::getNextHeartTime(int secondsPerHeart) {
    if (requestInProgress_) {
        return 0;
    }
    updateCurrentTimeFromLocal();
    // This is the period minus the elapsed time: last save 1000, local time 2000, period 1800 and
    // no correction give 800. It reaches zero or below once a heart is due and not yet booked.
    return lastSaveTime_ - localTime_ + secondsPerHeart + correction();
}

void HeartManager::addLastSaveTime(int hearts, int secondsPerHeart) {
    updateCurrentTimeFromLocal();
    if (lastSaveTime_ == 0 || (hearts < 0 && secondsPerHeart < 0)) {
        // Subtracting the correction makes the elapsed time start at zero under the formula in
        // getNewHeartsCount.
        lastSaveTime_ = localTime_ - correction();
    } else {
        // Moving by whole periods keeps the part of the next heart already waited for, which
        // setting the time to now would lose.
        lastSaveTime_ += static_cast<int64_t>(hearts) * secondsPerHeart;
    }
    lastSaveTime_ = toStored(lastSaveTime_);
    saveData();
}

void HeartManager::setServerInform(const std::string& base, const std::string& file, const std::string& credentials) {
    serviceBase_ = base;
    serviceFile_ = file;
    credentials_ = credentials;
    setServerAuth();
}

void HeartManager::setServerAuth() {
    request_ = engine::HttpRequest();
    request_.method = engine::HttpRequest::Method::Post;
    // An empty base leaves the URL empty, which updateCurrentTimeFromServer takes as no service
    // being set.
    request_.url = serviceBase_.empty() ? std::string() : serviceBase_ + serviceFile_;
    request_.tag = REQUEST_TAG;
    request_.headers = {"Authorization: Basic " + engine::Base64::encode(credentials_)};
}

void HeartManager::updateCurrentTimeFromServer() {
    if (requestInProgress_) {
        return;
    }
    if (request_.url.empty()) {
        engine::Log::info(kTag, "no heart time service is set");
        return;
    }
    // Set before sending, so that a second call cannot start an overlapping request.
    requestInProgress_ = true;
    // The callback holds only a weak reference; once the manager is destroyed it has expired, and
    // `this` is not touched.
    std::weak_ptr<bool> alive = alive_;
    engine::HttpClient::getInstance().send(request_, [this, alive](const engine::HttpResponse& response) {
        if (!alive.expired()) {
            onHttpRequestCompleted(response);
        }
    });
}

void HeartManager::updateServerTime() {
    if (canGetServerTime_) {
        updateCurrentTimeFromServer();
    }
}

void HeartManager::setCanGetServerTime(bool allowed) {
    canGetServerTime_ = allowed;
    updateServerTime();
}

void HeartManager::onHttpRequestCompleted(const engine::HttpResponse& response) {
    // Cleared before any check, so that a failed reply also ends the REQUESTING status.
    requestInProgress_ = false;
    const auto serverTime = response.succeeded ? ServiceReplies::readHeartTime(response.body) : std::nullopt;
    updateCurrentTimeFromLocal();
    const char* refusal = nullptr;
    if (!response.succeeded) {
        refusal = response.error.c_str();
    } else if (!serverTime) {
        refusal = "the reply carries no time";
    } else if (*serverTime > localTime_ + kPlausibleSeconds || *serverTime < localTime_ - kPlausibleSeconds) {
        refusal = "the reply's time is more than 30 years from the device clock";
    }
    if (refusal != nullptr) {
        engine::Log::warn(kTag, "error buffer: %s", refusal);
        serverTime_ = 0;
        return;
    }
    serverTime_ = *serverTime;
    engine::Log::info(kTag, "current server time: %lld", static_cast<long long>(serverTime_));
    engine::Log::info(kTag, "current local time: %lld", static_cast<long long>(localTime_));
    if (hasDifferenceRecord_) {
        // If the first comparison recorded a difference of 100, a later local time of 5600 against
        // a service time of 1900 gives a shift of 3600.
        shift_ = localTime_ - serverTime_ - difference_;
        engine::Log::info(kTag, "HeartManager - cheat time: %lld", static_cast<long long>(shift_));
    } else {
        hasDifferenceRecord_ = true;
        difference_ = toStored(localTime_ - serverTime_);
        shift_ = 0;
    }
    // The shift itself is not saved; after a restart it is 0 until a good reply derives it again
    // from the saved difference.
    saveAll();
}

int HeartManager::getStatus() const {
    // Tested first, so a request in progress hides whether a save time exists.
    if (requestInProgress_) {
        return REQUESTING;
    }
    return lastSaveTime_ == 0 ? NO_RECORD : COUNTING;
}
