/*
 * Tests the desktop version of the game services plug-in, which keeps scores and saved games as
 * files in a directory and reports results to a Listener. A request does not call the listener
 * directly: its answer waits in the MainThreadQueue until answers() runs the queue and hands over
 * the recorded events. Every test has its own temporary directory and a clock it can move, so a
 * second start() on the same directory behaves like the next run of the game.
 */
#include "desktop/standin/DesktopGameServices.h"

#include "engine/core/MainThreadQueue.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <limits>
#include <memory>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Turns each callback into one line of text, so that a single comparison covers the order, the
// number and the arguments of the answers. Some arguments, such as the board of the centred
// scores, are left out and therefore not checked.
class RecordingListener : public GameServicesPlugin::Listener {
public:
    void onConnectionStatusChanged(int status) override { events.push_back("status " + std::to_string(status)); }
    void onScoreSubmitted(const std::string& board, long score, bool daily, bool weekly, bool allTime) override {
        // The three flags print as digits in the order day, week, all time: "100" is a best of the
        // day only.
        events.push_back("submitted " + board + " " + std::to_string(score) + " " + std::to_string(daily) +
                         std::to_string(weekly) + std::to_string(allTime));
    }
    void onScoreRetrieved(const std::string& board, int span, int, long score) override {
        events.push_back("best " + board + " " + std::to_string(span) + " " + std::to_string(score));
    }
    void onPlayerCenteredScoresRetrieved(const std::string&, int, int, const std::string& json) override {
        events.push_back("centred " + json);
    }
    void onIncrementalAchievementUnlocked(const std::string& name) override { events.push_back("inc " + name); }
    void onIncrementalAchievementStepped(const std::string& name, double steps) override {
        // The cast makes the double print as "5" instead of "5.000000".
        events.push_back("stepped " + name + " " + std::to_string(static_cast<int>(steps)));
    }
    void onAchievementUnlocked(const std::string& name, bool newly) override {
        events.push_back("unlocked " + name + " " + std::to_string(newly));
    }
    void onSavedGameWritten(bool success) override { events.push_back("written " + std::to_string(success)); }
    void onSavedGameLoaded(const std::string& data, const std::string& error) override {
        events.push_back("loaded " + data + "|" + error);
    }
    Log events;
};

class DesktopGameServicesTest : public ::testing::Test {
protected:
    std::unique_ptr<DesktopGameServices> start() {
        // The clock reads the member on each call, so changing now moves the time for a plug-in
        // that is already running.
        auto services = std::make_unique<DesktopGameServices>(directory.path() + "/", [this] { return now; });
        services->init(&listener);
        return services;
    }
    // What the plug-in answered since the last look.
    Log answers() {
        engine::MainThreadQueue::getInstance().runPending();
        // Leaves the list empty, so the next call returns only newer answers.
        return std::exchange(listener.events, {});
    }

    TempDirectory directory;
    RecordingListener listener;
    std::time_t now = 1'800'000'000;
    FreshProcessState freshState;
    static constexpr std::time_t kDay = 86400;
};

TEST_F(DesktopGameServicesTest, AnswersArriveLaterOnTheMainThread) {
    auto services = start();
    services->signIn();
    EXPECT_TRUE(listener.events.empty());
    // The state changes at once; only the notification waits for the queue.
    EXPECT_TRUE(services->isSignedIn());
    EXPECT_EQ(answers(), Log{"status 1"});
    EXPECT_EQ(services->getPlayerId(), DesktopGameServices::PLAYER_ID);
    services->signOut();
    EXPECT_EQ(answers(), Log{"status 0"});
    EXPECT_EQ(services->getPlayerId(), "");
}

TEST_F(DesktopGameServicesTest, TheLonePlayerHasOneRowTheirBestAtRankOne) {
    auto services = start();
    // Each row is submitted on top of the earlier ones: 500 leads, 300 changes nothing, 900 takes
    // over, and the second 500 leaves 900 in place. There is one row at rank 1 throughout.
    const std::pair<long, const char*> submissions[] = {
        {500, R"(centred [{"rank":1,"score":500,"playerId":"local-player"}])"},
        {300, R"(centred [{"rank":1,"score":500,"playerId":"local-player"}])"},
        {900, R"(centred [{"rank":1,"score":900,"playerId":"local-player"}])"},
        {500, R"(centred [{"rank":1,"score":900,"playerId":"local-player"}])"},
    };
    for (const auto& [score, expected] : submissions) {
        services->submitScore("board", score);
        // Discards the "submitted" event, so that the next comparison sees nothing but the centred
        // scores.
        answers();
        services->requestPlayerCenteredScores("board", GameServicesPlugin::ALL_TIME, 2, 1);
        EXPECT_EQ(answers(), Log{expected}) << score;
    }
    services->requestPlayerCenteredScores("other board", GameServicesPlugin::ALL_TIME, 2, 1);
    EXPECT_EQ(answers(), Log{"centred []"});
}

TEST_F(DesktopGameServicesTest, ScoresOutliveTheRunAndTimeSpansCountBackFromNow) {
    {
        // The inner scope destroys this plug-in, so the one started after it can know the scores
        // only from the file.
        auto services = start();
        services->submitScore("board", 800);
        // Puts the 800 three days into the past. It still counts for all time, while the daily
        // span finds only the 400.
        now += 3 * kDay;
        services->submitScore("board", 400);
        answers();
    }
    now += 1;
    auto services = start();
    services->requestScore("board", GameServicesPlugin::ALL_TIME, 0);
    services->requestScore("board", GameServicesPlugin::DAILY, 0);
    EXPECT_EQ(answers(), (Log{"best board 2 800", "best board 0 400"}));
    services->requestPlayerCenteredScores("board", GameServicesPlugin::DAILY, 2, 1);
    services->requestPlayerCenteredScores("board", GameServicesPlugin::ALL_TIME, 2, 1);
    EXPECT_EQ(answers(), (Log{R"(centred [{"rank":1,"score":400,"playerId":"local-player"}])",
                              R"(centred [{"rank":1,"score":800,"playerId":"local-player"}])"}));
}

TEST_F(DesktopGameServicesTest, SubmissionFlagsTellNewBestsOfDayWeekAndAllTime) {
    auto services = start();
    services->submitScore("board", 800);
    now += 2 * kDay;
    services->submitScore("board", 500);
    services->submitScore("board", 400);
    services->submitScore("board", 900);
    // The first score is a best in every span. Two days later 500 leads only the day, as 800 still
    // stands for the week and for all time; 400 leads nothing, and 900 beats them all.
    EXPECT_EQ(answers(), (Log{"submitted board 800 111", "submitted board 500 100", "submitted board 400 000",
                              "submitted board 900 111"}));
}

TEST_F(DesktopGameServicesTest, UnreadableLinesOfTheScoreFileAreSkipped) {
    // A line counts only with a time, a number and a non-empty board, separated by tabs and with
    // nothing after them. The 990 would be the best score but has a fourth field, and the last
    // line breaks off before its board. That leaves 700 and 650.
    directory.write("leaderboard.txt",
                    "1800000000\t700\tboard\ngarbage\n1800000000\tx\tboard\n"
                    "1800000000\t600\t\n1800000000\t990\tboard\tx\n1800000001\t650\tboard\n1800000002\t12");
    auto services = start();
    services->requestScore("board", GameServicesPlugin::ALL_TIME, 0);
    services->requestPlayerCenteredScores("board", GameServicesPlugin::ALL_TIME, 2, 1);
    EXPECT_EQ(answers(), (Log{"best board 2 700", R"(centred [{"rank":1,"score":700,"playerId":"local-player"}])"}));
}

TEST_F(DesktopGameServicesTest, NamesThatCannotBeStoredAreRefused) {
    auto services = start();
    // The score file holds one entry per line, so a line break inside a name would split the entry
    // in two.
    services->submitScore("bad\nname", 5);
    services->submitScore("", 5);
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(directory.read("leaderboard.txt"), "");
}

TEST_F(DesktopGameServicesTest, SavedGamesStayInsideTheDirectory) {
    auto services = start();
    services->saveGameData("TestCloud", R"({"KEY":"1"})");
    services->loadGameData("TestCloud");
    services->saveGameData("../escape", "x");
    services->loadGameData("missing");
    // A name that leads out of the directory is answered with a failed write, and a missing game
    // with empty data and an error text, so the caller gets an answer in both cases.
    EXPECT_EQ(answers(), (Log{"written 1", R"(loaded {"KEY":"1"}|)", "written 0", "loaded |no saved game"}));
    EXPECT_EQ(directory.read("saved_game_TestCloud"), R"({"KEY":"1"})");
}

// A link planted where an older build put its temporary file must never be written through.
TEST_F(DesktopGameServicesTest, ScoresAndSavedGamesNeverWriteThroughAPlantedLink) {
    directory.write("outside", "untouched");
    for (const char* planted : {"leaderboard.txt.tmp", "saved_game_TestCloud.tmp"}) {
        std::filesystem::create_symlink(directory.file("outside"), directory.file(planted));
    }
    auto services = start();
    services->submitScore("board", 800);
    services->saveGameData("TestCloud", "data");
    // Both writes must still succeed with the links in place; refusing to save would not be
    // enough.
    EXPECT_EQ(answers(), (Log{"submitted board 800 111", "written 1"}));
    EXPECT_EQ(directory.read("outside"), "untouched");
    EXPECT_EQ(directory.read("saved_game_TestCloud"), "data");
    // symlink_status does not follow links, so this shows that the score file itself is a regular
    // file and not a link to one.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(directory.file("leaderboard.txt"))));
}

TEST_F(DesktopGameServicesTest, AchievementsUnlockOnceAndStepsAddUp) {
    auto services = start();
    services->unlockAchievement("first");
    services->unlockAchievement("first");
    services->incrementAchievement("steps", 2);
    services->incrementAchievement("steps", 3);
    // The second unlock is still answered, but with the flag for newly unlocked at 0. Steps are
    // reported as the running total, 2 and then 2 + 3 = 5.
    EXPECT_EQ(answers(), (Log{"unlocked first 1", "unlocked first 0", "stepped steps 2", "stepped steps 5"}));

    // Steps stop at the largest count instead of overflowing; negative steps add nothing.
    services->incrementAchievement("many", std::numeric_limits<int>::max());
    // The count already stands at the largest int, where a plain addition would be signed
    // overflow, which is undefined in C++.
    services->incrementAchievement("many", 7);
    services->incrementAchievement("many", -3);
    EXPECT_EQ(answers(), (Log{"stepped many 2147483647", "stepped many 2147483647", "stepped many 2147483647"}));
}

TEST_F(DesktopGameServicesTest, AnswersStillQueuedWhenThePlugInGoesAreDropped) {
    auto services = start();
    services->signIn();
    // The answer to signIn is still in the queue when the plug-in is destroyed. Running the queue
    // afterwards must neither reach the listener nor touch the destroyed object.
    services.reset();
    EXPECT_TRUE(answers().empty());
}

} // namespace
