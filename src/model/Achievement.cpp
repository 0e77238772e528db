/*
 * Writes an achievement's state as the text AchievementManager joins and saves.
 */
#include "model/Achievement.h"

std::string Achievement::toString() const {
    return std::to_string(data_->getIndex()) + "," + (received_ ? "1" : "0") + "," + (unlocked_ ? "1" : "0");
}
