/*
 * Tests the game-services plug-in against a Java double that answers from its own threads.
 * Requests made on plugin_ are recorded by the double as text, and its answers wait in the main
 * thread's queue until runMainThread hands them to the listener. The listener turns each answer
 * into one line, so a test compares two lists: what Java was asked and what the game heard.
 * Queries such as isSignedIn skip the queue and return their answer directly.
 */
#include "HostJvmFixture.h"
#include "JavaTestDouble.h"

#include "JavaGameServices.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const JavaTestDouble services("com/velmora/gameengine/GameServices");

// Every answer as one line, checked to arrive on the main thread.
class RecordingListener : public GameServicesPlugin::Listener {
public:
    std::vector<std::string> heard;
    std::string loadedData;
    // Taken when the fixture is built, on the thread that runs the test, which loadHostNatives
    // later names as the main one.
    std::thread::id mainThread = std::this_thread::get_id();

    // Every answer passes through here, so the thread check covers them all. It does not stop the
    // test: a line from the wrong thread is reported and still recorded.
    void note(std::string line) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << line;
        heard.push_back(std::move(line));
    }
    void onConnectionStatusChanged(int status) override { note("status " + std::to_string(status)); }
    void onScoreSubmitted(const std::string& board, long score, bool daily, bool weekly, bool allTime) override {
        // The three flags are printed as digits side by side, so daily and all-time without weekly
        // reads "101".
        note("submitted " + board + " " + std::to_string(score) + " " + std::to_string(daily) + std::to_string(weekly) +
             std::to_string(allTime));
    }
    void onScoreRetrieved(const std::string& board, int timeSpan, int collection, long score) override {
        note("score " + board + " " + std::to_string(timeSpan) + " " + std::to_string(collection) + " " +
             std::to_string(score));
    }
    void onPlayerCenteredScoresRetrieved(const std::string& board, int timeSpan, int collection,
                                         const std::string& json) override {
        note("centred " + board + " " + std::to_string(timeSpan) + " " + std::to_string(collection) + " " + json);
    }
    void onIncrementalAchievementUnlocked(const std::string& id) override { note("incremental unlocked " + id); }
    void onIncrementalAchievementStepped(const std::string& id, double steps) override {
        // The cast keeps the line short: to_string of the double 3 would give "3.000000".
        note("stepped " + id + " " + std::to_string(static_cast<int>(steps)));
    }
    void onAchievementUnlocked(const std::string& id, bool newly) override {
        note("unlocked " + id + " " + std::to_string(newly));
    }
    void onSavedGameWritten(bool success) override { note("written " + std::to_string(success)); }
    void onSavedGameLoaded(const std::string& data, const std::string& error) override {
        // The line shows only the size, so the bytes are kept here for an exact comparison. Each
        // load overwrites the one before, a failed one included.
        loadedData = data;
        note("loaded " + std::to_string(data.size()) + " bytes, error \"" + error + "\"");
    }
};

// The game-services plug-in over the app's Java side: a Java test double answers from its own threads.
class JavaGameServicesJvmTest : public HostJvmFixture {
protected:
    // The plug-in's own natives are bound on top of the host's, before any request can lead to an
    // answer. A failed ASSERT here is fatal to the set-up, so the test body does not run with a
    // null plugin_.
    void setUpOnJava() override {
        loadHostNatives();
        ASSERT_TRUE(JavaGameServices::bindNatives(TestJavaVm::env()));
        services.call("reset");
        plugin_ = JavaGameServices::create(TestJavaVm::env());
        ASSERT_NE(plugin_, nullptr);
        plugin_->init(&listener_);
    }

    void TearDown() override {
        plugin_.reset();
        engine::ProcessState::reset();
    }

    static void runMainThread() { engine::MainThreadQueue::getInstance().runPending(); }

    // Declared before plugin_ and so destroyed after it: the plug-in is given this object's
    // address and must not outlive it.
    RecordingListener listener_;
    std::unique_ptr<JavaGameServices> plugin_;
};

TEST_F(JavaGameServicesJvmTest, RequestsReachJavaAndAnswersArriveOnTheMainThread) {
    plugin_->signIn();
    plugin_->submitScore("best_score", 4096);
    // The constants reach Java as plain numbers: WEEKLY as 1 here and ALL_TIME as 2 in the next
    // request.
    plugin_->requestScore("best_score", GameServicesPlugin::WEEKLY, 0);
    plugin_->requestPlayerCenteredScores("best_score", GameServicesPlugin::ALL_TIME, 1, 25);
    plugin_->unlockAchievement("first_merge");
    plugin_->incrementAchievement("merge_100", 3);
    plugin_->showLeaderboard("best_score");
    plugin_->showAllLeaderboards();
    plugin_->showAchievements();
    plugin_->signOut();
    EXPECT_EQ(
        services.takeCalls(),
        (std::vector<std::string>{"signIn()", "submitScore(best_score, 4096)", "requestScore(best_score, 1, 0)",
                                  "requestPlayerCenteredScores(best_score, 2, 1, 25)", "unlockAchievement(first_merge)",
                                  "incrementAchievement(merge_100, 3)", "showLeaderboard(best_score)",
                                  "showAllLeaderboards()", "showAchievements()", "signOut()"}));
    EXPECT_TRUE(listener_.heard.empty()) << "the services' threads never run game code";

    runMainThread();
    // Ten requests give eight answers: the three that show a screen give none, and the increment
    // gives two, a step and an unlock. The score of 5000000000 does not fit in 32 bits, so it
    // would come out wrong if it were narrowed on its way from Java.
    EXPECT_EQ(listener_.heard,
              (std::vector<std::string>{"status 1", "submitted best_score 4096 101", "score best_score 1 0 5000000000",
                                        "centred best_score 2 1 [{\"rank\":3}]", "unlocked first_merge 1",
                                        "stepped merge_100 3", "incremental unlocked merge_100", "status 0"}));
}

TEST_F(JavaGameServicesJvmTest, TheSavedGameComesBackByteForByte) {
    // The length is given because a plain C string would end at the zero byte, after nine
    // characters. The bytes 0x80 and 0xff are not valid UTF-8 here, so the data survives only if
    // it travels as bytes and not as a Java string.
    const std::string data("TestCloud\0\x01\x80\xff{\"best\":2048}", 25);
    plugin_->saveGameData("TestCloud", data);
    plugin_->loadGameData("TestCloud");
    plugin_->loadGameData("Elsewhere");
    EXPECT_EQ(services.takeCalls(), (std::vector<std::string>{"saveGameData(TestCloud, 25 bytes)",
                                                              "loadGameData(TestCloud)", "loadGameData(Elsewhere)"}));
    runMainThread();
    // Stops the test here if an answer is missing, before the list is indexed.
    ASSERT_EQ(listener_.heard.size(), 3u);
    EXPECT_EQ(listener_.heard[0], "written 1");
    EXPECT_EQ(listener_.heard[1], "loaded 25 bytes, error \"\"");
    EXPECT_EQ(listener_.heard[2], "loaded 0 bytes, error \"no saved game Elsewhere\"");
    // Loaded again because the failed load of Elsewhere came last and left loadedData empty.
    plugin_->loadGameData("TestCloud");
    runMainThread();
    EXPECT_EQ(listener_.loadedData, data);
}

TEST_F(JavaGameServicesJvmTest, QueriesAnswerWhatJavaKnowsAndAThrowingSideGivesDefaults) {
    EXPECT_FALSE(plugin_->isSignedIn());
    EXPECT_EQ(plugin_->getPlayerId(), "") << "a null id is the empty text";
    plugin_->signIn();
    EXPECT_TRUE(plugin_->isSignedIn());
    // The text ends in a two-byte and a four-byte UTF-8 character. Java holds the second as a
    // surrogate pair, which JNI's modified UTF-8 would give as six bytes, so the expected four
    // show a conversion to standard UTF-8.
    EXPECT_EQ(plugin_->getPlayerId(), "player-\xc3\xa9\xf0\x9f\x98\x80") << "characters beyond 16 bits arrive whole";
    EXPECT_EQ(plugin_->getAccountInfo("name"), "Rin");
    EXPECT_EQ(plugin_->getAccountInfo("email"), "");

    // Logged and cleared every time: checked JNI would abort on the next call otherwise.
    services.call("setThrowing", true);
    // The player is still signed in at this point; false is the default given when the Java call
    // throws.
    EXPECT_FALSE(plugin_->isSignedIn());
    EXPECT_EQ(plugin_->getPlayerId(), "");
    plugin_->submitScore("best_score", 1);
    plugin_->saveGameData("TestCloud", "x");
    services.call("setThrowing", false);
    // Clears whatever was recorded during the throwing calls, so that only the next request is
    // compared.
    services.takeCalls();
    plugin_->showAchievements();
    EXPECT_EQ(services.takeCalls(), std::vector<std::string>{"showAchievements()"}) << "and the services go on";
}

TEST_F(JavaGameServicesJvmTest, AnswersStillQueuedWhenThePlugInGoesAreDropped) {
    plugin_->signIn();
    // The answer to signIn is queued by now, so it outlives the plug-in it was meant for. The
    // listener is still alive, which lets the test see that nothing reaches it.
    plugin_.reset();
    runMainThread();
    EXPECT_TRUE(listener_.heard.empty());

    plugin_ = JavaGameServices::create(TestJavaVm::env());
    // With a null listener the answer has nowhere to go, and running the queue must get past it
    // without a call.
    plugin_->init(nullptr);
    plugin_->signIn();
    runMainThread();
    EXPECT_TRUE(listener_.heard.empty()) << "no listener silences the answers";
}

} // namespace
