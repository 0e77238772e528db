#pragma once

#include "model/GameCenterListener.h"
#include "model/GameServices.h"

#include <functional>
#include <string>
#include <vector>

// What the game manager asks of the hub, as one log: "post <board> <score>", "rank <board>",
// "play <file>".
class RecordingGameServices : public GameServices {
public:
    void setGameCenterListener(GameCenterListener* value) override { listener = value; }
    void postLeaderboardScore(const std::string& leaderboard, long score) override {
        calls.push_back("post " + leaderboard + " " + std::to_string(score));
        if (onPost) {
            onPost();
        }
    }
    void getLeaderboardRanking(const std::string& leaderboard) override { calls.push_back("rank " + leaderboard); }
    void playEffect(const std::string& file) override { calls.push_back("play " + file); }

    // The sounds played, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> played;
        for (const std::string& call : calls) {
            if (call.rfind("play ", 0) == 0) {
                played.push_back(call.substr(5));
            }
        }
        return played;
    }

    GameCenterListener* listener = nullptr;
    std::vector<std::string> calls;
    std::function<void()> onPost;
};
