#pragma once

#include "model/AchievementData.h"

#include <memory>
#include <string>

// The state of one achievement: locked, then unlocked by a rule, then received by the player.
class Achievement {
public:
    explicit Achievement(std::unique_ptr<AchievementData> data) : data_(std::move(data)) {}

    const AchievementData* getAchievementData() const { return data_.get(); }

    bool hasReceived() const { return received_; }
    void setReceived(bool received) { received_ = received; }
    bool isUnlocked() const { return unlocked_; }
    void setUnlocked(bool unlocked) { unlocked_ = unlocked; }

    bool canReceive() const { return unlocked_ && !received_; }

    // "index,received,unlocked" with 1 and 0 for the flags, as the save data stores it.
    std::string toString() const;

private:
    std::unique_ptr<AchievementData> data_;
    bool received_ = false;
    bool unlocked_ = false;
};
