#pragma once

#include "storage/SavedGameService.h"

#include <string>

// The platform's game-services plug-in: sign-in, one or more leaderboards, achievements and a raw
// saved game. Answers arrive later through the listener, on the main thread.
class GameServicesPlugin : public SavedGameService {
public:
    enum ConnectionStatus : int { DISCONNECTED = 0, CONNECTED = 1 };
    // Leaderboard windows and collections as the queries take them.
    enum TimeSpan : int { DAILY = 0, WEEKLY = 1, ALL_TIME = 2 };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onConnectionStatusChanged(int status) = 0;
        // The flags: a new best of the day, of the week and of all time.
        virtual void onScoreSubmitted(const std::string& leaderboard, long score, bool dailyBest, bool weeklyBest,
                                      bool allTimeBest) = 0;
        virtual void onScoreRetrieved(const std::string& leaderboard, int timeSpan, int collection, long score) = 0;
        // A JSON array of score objects, each with at least a numeric "rank".
        virtual void onPlayerCenteredScoresRetrieved(const std::string& leaderboard, int timeSpan, int collection,
                                                     const std::string& json) = 0;
        virtual void onIncrementalAchievementUnlocked(const std::string& achievement) = 0;
        virtual void onIncrementalAchievementStepped(const std::string& achievement, double steps) = 0;
        virtual void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) = 0;
        virtual void onSavedGameWritten(bool success) = 0;
        // An empty error text means the data is there.
        virtual void onSavedGameLoaded(const std::string& data, const std::string& error) = 0;
    };

    // Not owned; null silences the answers.
    virtual void init(Listener* listener) = 0;

    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual bool isSignedIn() const = 0;
    virtual std::string getPlayerId() const = 0;
    // A field of the player's account ("" when unknown).
    virtual std::string getAccountInfo(const std::string& field) const = 0;

    virtual void submitScore(const std::string& leaderboard, long score) = 0;
    virtual void requestScore(const std::string& leaderboard, int timeSpan, int collection) = 0;
    virtual void requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collection,
                                             int maxResults) = 0;
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    virtual void showAllLeaderboards() = 0;

    virtual void unlockAchievement(const std::string& achievement) = 0;
    virtual void incrementAchievement(const std::string& achievement, int steps) = 0;
    virtual void showAchievements() = 0;

    // saveGameData (from SavedGameService) answers through onSavedGameWritten.
    virtual void loadGameData(const std::string& name) = 0;
};
