#pragma once

#include "desktop/standin/LocalLeaderboard.h"
#include "platform/GameServicesPlugin.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Game services that work offline on a desktop: one local player, always able to sign in; submitted
// scores kept in "leaderboard.txt" of the given directory, and the board, as real game services keep
// it, one best row per player: the player-centred query answers with the player's best of the time
// span at rank 1, from the first start after a score on; saved games as
// "saved_game_<name>" files beside it. Achievements last for the run only.
//
// Like a real plug-in it answers later: every answer is posted to the main-thread queue, and an
// answer still queued when the object goes is dropped.
class DesktopGameServices : public GameServicesPlugin {
public:
    using Clock = std::function<std::time_t()>;
    static constexpr const char* PLAYER_ID = "local-player";

    DesktopGameServices(std::string directory, Clock clock);

    void init(Listener* listener) override;
    void signIn() override;
    void signOut() override;
    bool isSignedIn() const override { return signedIn_; }
    std::string getPlayerId() const override;
    std::string getAccountInfo(const std::string& field) const override;

    void submitScore(const std::string& leaderboard, long score) override;
    void requestScore(const std::string& leaderboard, int timeSpan, int collection) override;
    void requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collection,
                                     int maxResults) override;
    void showLeaderboard(const std::string& leaderboard) override;
    void showAllLeaderboards() override;

    void unlockAchievement(const std::string& achievement) override;
    void incrementAchievement(const std::string& achievement, int steps) override;
    void showAchievements() override;

    void saveGameData(const std::string& name, const std::string& data) override;
    void loadGameData(const std::string& name) override;

private:
    void answer(std::function<void(Listener&)> call);
    std::time_t windowStart(int timeSpan) const;
    // Null when the name could reach outside the directory.
    std::optional<std::string> savedGamePath(const std::string& name) const;

    std::string directory_;
    Clock clock_;
    LocalLeaderboard leaderboard_;
    Listener* listener_ = nullptr;
    bool signedIn_ = false;
    std::set<std::string> unlocked_;
    std::map<std::string, int> steps_;
    std::shared_ptr<DesktopGameServices*> alive_;
};
