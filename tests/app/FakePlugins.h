/*
 * Lets tests see which plug-in calls the hub makes, and in what order, without any real service
 * behind them. Commands append one line of text to a log that the test owns, and fakes given the
 * same log show their calls interleaved. Queries return canned values and log nothing. No fake
 * answers a request by itself: a test plays the service's part by calling the listener that init()
 * stored.
 */
#pragma once

#include "platform/GameServicesPlugin.h"
#include "platform/RatingPromptPlugin.h"
#include "platform/SocialLoginPlugin.h"

#include <string>
#include <vector>

// Plug-ins that record what the hub asks of them into one shared log, in order.
class FakeGameServices : public GameServicesPlugin {
public:
    explicit FakeGameServices(std::vector<std::string>& log) : log_(log) {}

    void init(Listener* listener) override {
        // The parameter hides the member of the same name, so this-> is needed.
        this->listener = listener;
        log_.push_back("gameServices.init");
    }
    void signIn() override { log_.push_back("gameServices.signIn"); }
    void signOut() override { log_.push_back("gameServices.signOut"); }
    // Answers from the public field, which signIn() and signOut() do not change; a test sets it
    // directly.
    bool isSignedIn() const override { return signedIn; }
    std::string getPlayerId() const override { return "player-7"; }
    std::string getAccountInfo(const std::string& field) const override { return "info:" + field; }
    void submitScore(const std::string& leaderboard, long score) override {
        // Arguments are joined by bars in the order of the parameters, so a score of 50 on "top"
        // is logged as "gameServices.submitScore(top|50)".
        log_.push_back("gameServices.submitScore(" + leaderboard + "|" + std::to_string(score) + ")");
    }
    void requestScore(const std::string& leaderboard, int timeSpan, int collection) override {
        log_.push_back("gameServices.requestScore(" + leaderboard + "|" + std::to_string(timeSpan) + "|" +
                       std::to_string(collection) + ")");
    }
    void requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collection,
                                     int maxResults) override {
        log_.push_back("gameServices.requestPlayerCenteredScores(" + leaderboard + "|" + std::to_string(timeSpan) +
                       "|" + std::to_string(collection) + "|" + std::to_string(maxResults) + ")");
    }
    void showLeaderboard(const std::string& leaderboard) override {
        log_.push_back("gameServices.showLeaderboard(" + leaderboard + ")");
    }
    void showAllLeaderboards() override { log_.push_back("gameServices.showAllLeaderboards"); }
    void unlockAchievement(const std::string& achievement) override {
        log_.push_back("gameServices.unlockAchievement(" + achievement + ")");
    }
    void incrementAchievement(const std::string& achievement, int steps) override {
        log_.push_back("gameServices.incrementAchievement(" + achievement + "|" + std::to_string(steps) + ")");
    }
    void showAchievements() override { log_.push_back("gameServices.showAchievements"); }
    void saveGameData(const std::string& name, const std::string& data) override {
        log_.push_back("gameServices.saveGameData(" + name + ")");
        // The data is kept here and not logged, so log comparisons need only the name. Each save
        // overwrites the one before.
        savedData = data;
    }
    // Records the request only: savedData is not handed back, even after a save.
    void loadGameData(const std::string& name) override { log_.push_back("gameServices.loadGameData(" + name + ")"); }

    // Null until init() is called.
    Listener* listener = nullptr;
    bool signedIn = true;
    std::string savedData;

private:
    // Held by reference, so the log must outlive the fake.
    std::vector<std::string>& log_;
};

class FakeRatingPrompt : public RatingPromptPlugin {
public:
    explicit FakeRatingPrompt(std::vector<std::string>& log) : log_(log) {}

    void init(Listener* listener) override {
        this->listener = listener;
        log_.push_back("ratingPrompt.init");
    }
    // The forced and the plain call get different entries, so a test can tell them apart.
    void show(bool force) override { log_.push_back(force ? "ratingPrompt.show(force)" : "ratingPrompt.show"); }
    void reportSignificantEvent(bool showIfDue) override {
        log_.push_back(showIfDue ? "ratingPrompt.significantEvent(show)" : "ratingPrompt.significantEvent");
    }

    Listener* listener = nullptr;

private:
    std::vector<std::string>& log_;
};

class FakeSocialLogin : public SocialLoginPlugin {
public:
    explicit FakeSocialLogin(std::vector<std::string>& log) : log_(log) {}

    void init() override { log_.push_back("socialLogin.init"); }
    void logIn() override { log_.push_back("socialLogin.logIn"); }
    void logOut() override { log_.push_back("socialLogin.logOut"); }
    // Stays false even after logIn(), so the hub sees a player who is logged out throughout.
    bool isLoggedIn() const override { return false; }

private:
    std::vector<std::string>& log_;
};
