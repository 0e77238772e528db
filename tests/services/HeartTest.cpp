#include "services/Heart.h"
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/UserDefault.h"
#include "services/DeviceClock.h"
#include "services/HeartManager.h"
#include "storage/DataManager.h"
#include "support/LoopbackServer.h"
#include "support/NetworkRig.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using engine::RecordingHttpClient;

constexpr int64_t kStart = 1767225600; // 2026-01-01 00:00:00 UTC
constexpr int kHalfHour = 1800;

// A device clock the test moves by hand.
struct ManualClock {
    ManualClock() {
        DeviceClock::install([this] { return now; });
    }
    int64_t now = kStart;
};

RecordingHttpClient& installRecorder() {
    auto recorder = std::make_unique<RecordingHttpClient>();
    RecordingHttpClient& http = *recorder;
    engine::HttpClient::install(std::move(recorder));
    return http;
}

std::string heartTime(int64_t seconds) {
    return "{\"timeInString\":\"" + std::to_string(seconds) + "\"}";
}

class HeartTest : public ::testing::Test {
protected:
    SceneRig rig;
    ManualClock clock;
};

TEST_F(HeartTest, NewHeartsCountWholePeriodsAndEndAtOnceForAnyPeriodOrGap) {
    HeartManager manager;
    EXPECT_EQ(manager.getNewHeartsCount(kHalfHour), 0) << "no last save time yet";
    manager.saveToCurrentTime();
    ASSERT_EQ(manager.getLastSaveTime(), kStart);

    struct Case {
        int64_t elapsed;
        int seconds;
        int expected;
    };
    for (const Case& c :
         {Case{3601, kHalfHour, 2}, Case{1799, kHalfHour, 0}, Case{1800, kHalfHour, 1}, Case{3601, 0, 0},
          Case{3601, -1800, 0}, Case{-7200, kHalfHour, 0}, Case{int64_t{1} << 40, 1, INT_MAX}}) {
        clock.now = kStart + c.elapsed;
        EXPECT_EQ(manager.getNewHeartsCount(c.seconds), c.expected) << c.elapsed << " s at " << c.seconds;
    }
}

TEST_F(HeartTest, FirstStartFillsUpAndStartsTheClockNow) {
    Heart heart;
    heart.init(Heart::DEFAULT_MAXIMUM, Heart::DEFAULT_SECONDS_PER_HEART);
    EXPECT_EQ(heart.getHeartCount(), 5);
    EXPECT_EQ(heart.manager().getLastSaveTime(), kStart);
    EXPECT_EQ(DataManager::getInstance().loadData("HEART_COUNT", -1, true), 5);
    EXPECT_EQ(DataManager::getInstance().loadData("HM_LAST_SAVE_TIME", "", true), std::to_string(kStart));
}

TEST_F(HeartTest, LoadingCreditsTheHeartsOfTheTimeAway) {
    struct Case {
        int saved;
        int expectedCount;
        int64_t expectedLastSave;
    };
    // Two periods away: from 3 of 5 the counter fills up and its clock restarts now; from 1 of 5 it
    // gains two and its clock moves on by those two periods.
    for (const Case& c : {Case{3, 5, kStart + 2 * kHalfHour}, Case{1, 3, kStart + 2 * kHalfHour}}) {
        clock.now = kStart;
        DataManager::getInstance().saveData("HM_LAST_SAVE_TIME", std::to_string(kStart), true);
        DataManager::getInstance().saveData("HEART_COUNT", c.saved, true);
        clock.now = kStart + 2 * kHalfHour;
        Heart heart;
        heart.init(5, kHalfHour);
        EXPECT_EQ(heart.getHeartCount(), c.expectedCount) << c.saved;
        EXPECT_EQ(heart.manager().getLastSaveTime(), c.expectedLastSave) << c.saved;
    }
}

TEST_F(HeartTest, RemovingFromAFullCounterStartsTheClockAndTooManyChangeNothing) {
    Heart heart;
    heart.init(5, kHalfHour);
    clock.now = kStart + 100;
    EXPECT_FALSE(heart.removeHeart(6));
    EXPECT_FALSE(heart.removeHeart(0));
    EXPECT_EQ(heart.getHeartCount(), 5);
    EXPECT_EQ(heart.manager().getLastSaveTime(), kStart);
    EXPECT_TRUE(heart.removeHeart(1));
    EXPECT_EQ(heart.getHeartCount(), 4);
    EXPECT_EQ(heart.manager().getLastSaveTime(), kStart + 100);
    EXPECT_EQ(heart.getTimerCountToNextHeart(), kHalfHour);

    clock.now += kHalfHour * 3;
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 5) << "one heart per tick, and the counter was one short";
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 5);
}

TEST_F(HeartTest, AClockMovedForwardAfterTheFirstComparisonEarnsNothing) {
    RecordingHttpClient& http = installRecorder();
    HeartManager manager;
    manager.setServerInform("https://time.example.com/", "getCurrentTime.php", "user:pw");
    manager.saveToCurrentTime();
    manager.setCanGetServerTime(true);
    ASSERT_EQ(manager.getStatus(), HeartManager::REQUESTING);
    ASSERT_TRUE(http.replyTo(HeartManager::REQUEST_TAG, RecordingHttpClient::ok(heartTime(kStart - 20))));
    rig.step();
    EXPECT_TRUE(manager.hasDifferenceRecord());
    EXPECT_EQ(manager.getDifference(), 20);
    EXPECT_EQ(manager.getShift(), 0);

    clock.now = kStart + 3600; // the player moves the device clock an hour on; the service has not moved
    manager.updateServerTime();
    ASSERT_TRUE(http.replyTo(HeartManager::REQUEST_TAG, RecordingHttpClient::ok(heartTime(kStart - 20))));
    rig.step();
    EXPECT_EQ(manager.getShift(), 3600);
    EXPECT_EQ(manager.getNewHeartsCount(kHalfHour), 0);
    EXPECT_EQ(DataManager::getInstance().loadData("HM_DIFF_TIME", "", true), "20");
    EXPECT_TRUE(DataManager::getInstance().loadData("HM_HAS_DT_RECORD", false, true));
}

// A date in the wrong layout, and times just outside the 30 years either side of the device clock.
constexpr int64_t kThirtyYears = 30LL * 365 * 24 * 3600;
const std::vector<std::string> kImplausibleTimes = {"{\"timeInString\":\"20260101000000\"}",
                                                    heartTime(kStart + kThirtyYears + 1),
                                                    heartTime(kStart - kThirtyYears - 1)};

TEST_F(HeartTest, AReplyWithoutAPlausibleTimeRecordsNoDifference) {
    RecordingHttpClient& http = installRecorder();
    HeartManager manager;
    manager.setServerInform("https://time.example.com/", "getCurrentTime.php", "user:pw");
    std::vector<std::string> bodies = {"",
                                       "{}",
                                       "[]",
                                       "[1]",
                                       "5",
                                       "{\"timeInString\":5}",
                                       "{\"timeInString\":\"abc\"}",
                                       "{\"timeInString\":\"0\"}",
                                       "{\"timeInString\":\"-5\"}",
                                       "<html>",
                                       std::string(100000, '[') + std::string(100000, ']')};
    bodies.insert(bodies.end(), kImplausibleTimes.begin(), kImplausibleTimes.end());
    for (const std::string& body : bodies) {
        manager.updateCurrentTimeFromServer();
        ASSERT_TRUE(http.replyTo(HeartManager::REQUEST_TAG, RecordingHttpClient::ok(body)));
        rig.step();
        EXPECT_FALSE(manager.hasDifferenceRecord()) << body.substr(0, 40);
        EXPECT_EQ(manager.getServerTime(), 0) << body.substr(0, 40);
        EXPECT_FALSE(manager.isRequestInProgress()) << body.substr(0, 40);
    }
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("HM_HAS_DT_RECORD"));
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("HM_DIFF_TIME"));
}

TEST_F(HeartTest, AnImplausibleTimeAfterTheFirstComparisonChangesNothingAndThirtyYearsStillCount) {
    RecordingHttpClient& http = installRecorder();
    HeartManager manager;
    manager.setServerInform("https://time.example.com/", "getCurrentTime.php", "user:pw");
    manager.setCanGetServerTime(true);
    ASSERT_TRUE(http.replyTo(HeartManager::REQUEST_TAG, RecordingHttpClient::ok(heartTime(kStart - 20))));
    rig.step();
    ASSERT_TRUE(manager.hasDifferenceRecord());
    for (const std::string& body : kImplausibleTimes) {
        manager.updateServerTime();
        ASSERT_TRUE(http.replyTo(HeartManager::REQUEST_TAG, RecordingHttpClient::ok(body)));
        rig.step();
        EXPECT_EQ(manager.getShift(), 0) << body;
        EXPECT_EQ(manager.getServerTime(), 0) << body;
        EXPECT_EQ(DataManager::getInstance().loadData("HM_DIFF_TIME", "", true), "20") << body;
    }
    manager.updateServerTime();
    ASSERT_TRUE(http.replyTo(HeartManager::REQUEST_TAG, RecordingHttpClient::ok(heartTime(kStart - kThirtyYears))));
    rig.step();
    EXPECT_EQ(manager.getServerTime(), kStart - kThirtyYears);
    EXPECT_EQ(manager.getShift(), kThirtyYears - 20);
}

TEST_F(HeartTest, PostsToTheHeartClockWithBasicAuthAndRecordsTheDifference) {
    DevServer::Options options;
    options.fixedTime = kStart - 90;
    NetworkRig network(options);
    Heart heart;
    heart.init(5, kHalfHour);
    heart.setCanGetServerTime(true);
    ASSERT_TRUE(network.settle());

    const auto received = network.server().received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/getCurrentTime.php");
    EXPECT_EQ(received[0].headers.at("Authorization"), "Basic dGltZXI6dGljazp0b2Nr") << "timer:tick:tock";
    EXPECT_EQ(received[0].body, "");
    EXPECT_TRUE(heart.manager().hasDifferenceRecord());
    EXPECT_EQ(heart.manager().getDifference(), 90);
    EXPECT_EQ(heart.manager().getStatus(), HeartManager::COUNTING);
}

TEST_F(HeartTest, EveryKindOfNetworkFailureLeavesNoRecordAndNoRequestOut) {
    for (const NetworkFailure failure : allNetworkFailures()) {
        NetworkRig network;
        RefusingPort refusing;
        arrange(network, failure, refusing.port());
        HeartManager manager;
        const ServiceAddresses& addresses = ServiceAddresses::get();
        manager.setServerInform(addresses.timeServiceBase, Heart::SERVICE_FILE, "u:p");
        manager.setCanGetServerTime(true);
        ASSERT_TRUE(network.settle()) << describe(failure);
        EXPECT_FALSE(manager.hasDifferenceRecord()) << describe(failure);
        EXPECT_EQ(manager.getServerTime(), 0) << describe(failure);
        EXPECT_NE(manager.getStatus(), HeartManager::REQUESTING) << describe(failure);
    }
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("HM_HAS_DT_RECORD"));
}

} // namespace
