#pragma once

#include "engine/android/JavaStatics.h"
#include "platform/GameServicesPlugin.h"

#include <jni.h>

#include <memory>
#include <string>

// The game-services plug-in on a phone: every request goes to a static method of the Java class
// "com/velmora/gameengine/GameServices" (see docs/android-host.md), which talks to the store's game
// services. Java answers through nine natives of that class, from any thread; each answer reaches the
// listener later, on the main thread, through the main-thread queue. An answer still queued when the
// plug-in goes is dropped.
class JavaGameServices : public GameServicesPlugin {
public:
    static constexpr const char* kJavaClass = "com/velmora/gameengine/GameServices";

    // Binds the answers' natives; false (logged) when the class or one of them is not there.
    static bool bindNatives(JNIEnv* env);
    // The plug-in, or null (logged) when the class or its natives are not there.
    static std::unique_ptr<JavaGameServices> create(JNIEnv* env);
    // The plug-in answers go to now; null when none is.
    static JavaGameServices* active();

    ~JavaGameServices() override;

    void init(Listener* listener) override;
    void signIn() override;
    void signOut() override;
    bool isSignedIn() const override;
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

    // Main thread: the listener, or null when none is set.
    Listener* listener() const { return listener_; }

private:
    JavaGameServices();
    void callWithText(const char* method, const std::string& text);

    // Mutable: the const queries of the interface call Java too.
    mutable engine::JavaStatics java_;
    Listener* listener_ = nullptr;
};
