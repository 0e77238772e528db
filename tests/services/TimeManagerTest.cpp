/*
 * Tests how TimeManager asks for the time, splits the answer and tells its listener. Two tests go
 * through real sockets to a development server with a stopped clock; the other two install a
 * recording HTTP client and hand it replies. In both setups a server address has to be set before
 * a request goes out, and the results are read only after the network has settled or the rig has
 * stepped. A reply that fails must leave the earlier time in place and the listener uncalled.
 */
#include "services/TimeManager.h"
#include "engine/core/RecordingHttpClient.h"
#include "support/LoopbackServer.h"
#include "support/NetworkRig.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::RecordingHttpClient;

// The development server with its clock stopped at 2025-01-01 12:30:45 UTC.
DevServer::Options stoppedAtNewYearNoon() {
    DevServer::Options options;
    // Midnight of that day is 1735689600, and 12:30:45 adds 45045 seconds.
    options.fixedTime = 1735734645;
    return options;
}

// The time manager asks the date service wherever the addresses point now.
void askTheDateService(TimeManager& time) {
    time.setServer(ServiceAddresses::get().serverTimeEndpoint());
    time.updateTimeFromServer();
}

// Keeps the three arguments of each call in order, so a test can check both the values and how
// often the listener was called.
struct Heard : TimeServerListener {
    void onServerTimeReceived(int64_t timestamp, int64_t date, int64_t time) override {
        calls.push_back({timestamp, date, time});
    }
    std::vector<std::vector<int64_t>> calls;
};

RecordingHttpClient& installRecorder() {
    auto recorder = std::make_unique<RecordingHttpClient>();
    // The reference is taken before the move, which leaves the unique_ptr empty. The installed
    // client owns the recorder, so the reference is good only while that client stays installed.
    RecordingHttpClient& http = *recorder;
    engine::HttpClient::install(std::move(recorder));
    return http;
}

TEST(TimeManager, AsksTheDateServiceAndKeepsTheFourteenDigitAnswerSplitByTenThousand) {
    SceneRig rig;
    NetworkRig network(stoppedAtNewYearNoon());
    Heard heard;
    TimeManager& time = TimeManager::getInstance();
    time.setServerTimeListener(&heard);
    askTheDateService(time);
    ASSERT_TRUE(network.settle());

    const auto received = network.server().received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/date");
    EXPECT_EQ(received[0].query, (std::map<std::string, std::string>{{"format", "YYYYMMDDHHmmss"}}));
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(time.getTimestamp(), 20250101123045);
    // 20250101123045 / 10000 = 2025010112, so the date part also carries the hour; the remainder
    // 3045 is minutes and seconds.
    EXPECT_EQ(time.getDate(), 2025010112);
    EXPECT_EQ(time.getTime(), 3045);
    EXPECT_EQ(heard.calls, (std::vector<std::vector<int64_t>>{{20250101123045, 2025010112, 3045}}));
}

TEST(TimeManager, SendsNothingBeforeAServerIsSetAndOneRequestPerCallAfter) {
    SceneRig rig;
    RecordingHttpClient& http = installRecorder();
    TimeManager& time = TimeManager::getInstance();
    time.updateTimeFromServer();
    // Expects a TimeManager with no address left over from an earlier test, since the instance is
    // shared.
    EXPECT_TRUE(http.sent().empty());
    time.setServer("https://time.example.com/date?format=YYYYMMDDHHmmss");
    time.updateTimeFromServer();
    time.updateTimeFromServer();
    // Exactly two also shows that setServer sends nothing itself and that a request still waiting
    // for its reply does not hold back the next one.
    ASSERT_EQ(http.sent().size(), 2u);
    EXPECT_EQ(http.sent()[0].request.tag, "Timestamp");
    EXPECT_EQ(http.sent()[0].request.method, engine::HttpRequest::Method::Get);
    EXPECT_EQ(http.sent()[0].request.url, "https://time.example.com/date?format=YYYYMMDDHHmmss");
}

TEST(TimeManager, ABodyThatIsNoTimestampIsAFailedReply) {
    SceneRig rig;
    RecordingHttpClient& http = installRecorder();
    Heard heard;
    TimeManager& time = TimeManager::getInstance();
    time.setServerTimeListener(&heard);
    time.setServer("https://time.example.com/date?format=YYYYMMDDHHmmss");
    time.updateTimeFromServer();
    // White space around the digits is accepted. The eight digits split by the same rule, 12345678
    // into 1234 and 5678, and give the bad replies below a known value to leave alone.
    ASSERT_TRUE(http.replyTo("Timestamp", RecordingHttpClient::ok(" 12345678\r\n")));
    rig.step();
    ASSERT_EQ(time.getDate(), 1234);
    ASSERT_EQ(time.getTime(), 5678);

    // Only plain digits may count: no sign, no space between digits, no hex prefix, no trailing
    // letter. The twenty nines are digits but do not fit in an int64_t.
    for (const std::string body : {"<html>", "", "12a", "-5", "1 2", "+7", "99999999999999999999", "0x10"}) {
        time.updateTimeFromServer();
        ASSERT_TRUE(http.replyTo("Timestamp", RecordingHttpClient::ok(body)));
        rig.step();
        EXPECT_EQ(time.getTimestamp(), 12345678) << '"' << body << '"';
        EXPECT_EQ(time.getDate(), 1234) << '"' << body << '"';
        EXPECT_EQ(time.getTime(), 5678) << '"' << body << '"';
    }
    EXPECT_EQ(heard.calls.size(), 1u) << "only the reply that read reached the listener";
}

TEST(TimeManager, EveryKindOfNetworkFailureChangesNothing) {
    for (const NetworkFailure failure : allNetworkFailures()) {
        SceneRig rig;
        NetworkRig network(stoppedAtNewYearNoon());
        RefusingPort refusing;
        Heard heard;
        TimeManager& time = TimeManager::getInstance();
        time.setServerTimeListener(&heard);
        askTheDateService(time);
        ASSERT_TRUE(network.settle());
        // A good reading has to be in place first, or an unchanged value after the failure would
        // prove nothing.
        ASSERT_EQ(time.getTimestamp(), 20250101123045);

        arrange(network, failure, refusing.port());
        // Reads the endpoint again after arrange, so a failure made by changing the addresses
        // takes effect.
        askTheDateService(time);
        ASSERT_TRUE(network.settle()) << describe(failure);
        EXPECT_EQ(time.getTimestamp(), 20250101123045) << describe(failure);
        // The clock is stopped, so a second successful reply would bring the same timestamp; the
        // call count is what would give it away.
        EXPECT_EQ(heard.calls.size(), 1u) << describe(failure);
    }
}

} // namespace
