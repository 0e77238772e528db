#pragma once

#include <string>

class GameCenterListener;

// What the game manager asks of the hub: the game-services listener registration, the leaderboard
// and sound effects. The hub implements it and installs itself; without it these calls go nowhere.
class GameServices {
public:
    virtual ~GameServices() = default;

    // Not owned; null unregisters.
    virtual void setGameCenterListener(GameCenterListener* listener) = 0;
    virtual void postLeaderboardScore(const std::string& leaderboard, long score) = 0;
    // The answer arrives as GameCenterListener::onGameCenterRankRetrieved.
    virtual void getLeaderboardRanking(const std::string& leaderboard) = 0;
    virtual void playEffect(const std::string& file) = 0;
};
