#pragma once

#include <string>

// The game's own listener for game-services events, forwarded by the hub on the main thread. Only
// the connection change must be implemented; every other event is ignored by default.
class GameCenterListener {
public:
    virtual ~GameCenterListener() = default;

    virtual void onGameCenterConnectionStatusChanged(int status) = 0;
    virtual void onGameCenterScoreSubmitted(const std::string& /*name*/, long /*score*/, bool /*flag1*/, bool /*flag2*/,
                                            bool /*flag3*/) {}
    virtual void onGameCenterScoreRetrieved(const std::string& /*name*/, int /*timeSpan*/, int /*collectionType*/,
                                            long /*score*/) {}
    virtual void onGameCenterScoreRetrieveFailed(const std::string& /*name*/, int /*timeSpan*/, int /*collectionType*/,
                                                 long /*score*/) {}
    virtual void onGameCenterScoreJsonRetrieved(const std::string& /*name*/, int /*timeSpan*/, int /*collectionType*/,
                                                const std::string& /*json*/) {}
    virtual void onGameCenterScoreJsonRetrieveFailed(const std::string& /*name*/, int /*timeSpan*/,
                                                     int /*collectionType*/, const std::string& /*message*/) {}
    virtual void onGameCenterRankRetrieved(const std::string& /*name*/, int /*rank*/) {}
    virtual void onGameCenterRankRetrieveFailed(const std::string& /*name*/, const std::string& /*message*/) {}
    virtual void onGameCenterIncrementalAchievementUnlocked(const std::string& /*name*/) {}
    virtual void onGameCenterIncrementalAchievementStepped(const std::string& /*name*/, int /*steps*/) {}
    virtual void onGameCenterIncrementalAchievementStepFailed(const std::string& /*name*/, int /*steps*/) {}
    virtual void onGameCenterAchievementUnlocked(const std::string& /*name*/, bool /*newlyUnlocked*/) {}
    virtual void onGameCenterAchievementUnlockFailed(const std::string& /*name*/, bool /*flag*/) {}
    virtual void onGameCenterAchievementsLoaded(const std::string& /*name*/) {}
    virtual void onGameCenterSetSteps(const std::string& /*name*/, int /*steps*/) {}
    virtual void onGameCenterSetStepsFailed(const std::string& /*name*/, int /*steps*/, int /*code*/,
                                            const std::string& /*message*/) {}
    virtual void onGameCenterReveal(const std::string& /*name*/) {}
    virtual void onGameCenterRevealFailed(const std::string& /*name*/, int /*code*/, const std::string& /*message*/) {}
};
