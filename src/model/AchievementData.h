/*
 * Keeps the fixed facts of one achievement, set at construction and read through getters, while
 * the changing flags live in Achievement, which owns the record.
 */
#pragma once

#include "model/GameConstant.h"

#include <string>
#include <utility>

// The catalogue record of one achievement.
class AchievementData {
public:
    AchievementData(int index, int achievementValue, int rewardCoin, std::string name, std::string description,
                    GameConstant::AchievementType achievementType)
        : index_(index), achievementValue_(achievementValue), rewardCoin_(rewardCoin),
          description_(std::move(description)), name_(std::move(name)), achievementType_(achievementType) {}

    // Must equal the achievement's position in AchievementManager, because this number is saved
    // and loading uses it as that position.
    int getIndex() const { return index_; }
    // The number of finished games a PLAY_COUNT achievement asks for; unused by other types.
    int getAchievementValue() const { return achievementValue_; }
    // The amount AchievementManager::receiveReward returns to its caller.
    int getRewardCoin() const { return rewardCoin_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getName() const { return name_; }
    GameConstant::AchievementType getAchievementType() const { return achievementType_; }

private:
    int index_;
    int achievementValue_;
    int rewardCoin_;
    std::string description_;
    std::string name_;
    GameConstant::AchievementType achievementType_;
};
