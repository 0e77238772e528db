/*
 * Keeps the saved heart count and leaves timekeeping to HeartManager. Loading credits all the
 * hearts regained since the recorded time, while tick adds them one by one; the record moves along
 * with the count so that no interval is credited twice.
 */
#include "services/Heart.h"

#include "services/ServiceAddresses.h"
#include "storage/DataManager.h"

namespace {

constexpr const char* kKeyHeartCount = "HEART_COUNT";

} // namespace

Heart::Heart() : manager_(std::make_unique<HeartManager>()) {
    const ServiceAddresses& addresses = ServiceAddresses::get();
    manager_->setServerInform(addresses.timeServiceBase, SERVICE_FILE,
                              addresses.timeServiceUser + ":" + addresses.timeServicePassword);
}

void Heart::init(int maximum, int secondsPerHeart) {
    maximum_ = maximum;
    secondsPerHeart_ = secondsPerHeart;
    loadData();
    saveData();
}

void Heart::loadData() {
    count_ = DataManager::getInstance().loadData(kKeyHeartCount, maximum_, true);
    const int regenerated = manager_->getNewHeartsCount(secondsPerHeart_);
    switch (manager_->getStatus()) {
    case HeartManager::NO_RECORD:
        count_ = maximum_;
        manager_->saveToCurrentTime();
        return;
    // The loaded count stands for now; tick adds what is due once the request is over.
    case HeartManager::REQUESTING:
        return;
    default:
        break;
    }
    if (regenerated <= 0 || count_ >= maximum_) {
        return;
    }
    // Widened to 64 bits so a long absence cannot overflow the sum. With 2 of 5 hearts, 2 regained
    // make 4 and the clock advances by two intervals; 3 or more fill the count and restart the
    // clock.
    if (count_ + static_cast<int64_t>(regenerated) < maximum_) {
        addHeart(regenerated, true);
    } else {
        count_ = maximum_;
        manager_->saveToCurrentTime();
    }
}

void Heart::saveData() {
    DataManager::getInstance().saveData(kKeyHeartCount, count_, true);
}

void Heart::addHeart(int hearts, bool advanceClock) {
    if (advanceClock && count_ + static_cast<int64_t>(hearts) < maximum_) {
        manager_->addLastSaveTime(hearts, secondsPerHeart_);
    }
    count_ += hearts;
    saveData();
}

bool Heart::removeHeart(int hearts) {
    if (hearts <= 0 || hearts > count_) {
        return false;
    }
    // Only the drop below the maximum starts the clock: going from 5 to 4 does, from 4 to 3 keeps
    // the interval already running.
    if (count_ >= maximum_ && count_ - hearts < maximum_) {
        manager_->saveToCurrentTime();
    }
    count_ -= hearts;
    saveData();
    return true;
}

void Heart::tick() {
    if (manager_->getStatus() != HeartManager::REQUESTING && count_ < maximum_ &&
        manager_->getNewHeartsCount(secondsPerHeart_) > 0) {
        addHeart(1, true);
    }
}
