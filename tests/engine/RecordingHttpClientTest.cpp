/*
 * Drives the recording HTTP client without a network: a test sends a request, scripts the reply,
 * and moves the director's clock to have it delivered. Nothing arrives inside the reply call
 * itself. The fixture resets the director around each test and drops the installed client.
 */
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::RecordingHttpClient;

namespace {

class RecordingHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance().reset(); }
    void TearDown() override {
        HttpClient::reset();
        Director::getInstance().reset();
    }

    static HttpRequest tagged(const std::string& tag) {
        HttpRequest request;
        request.url = "https://time.example.com/date";
        request.tag = tag;
        return request;
    }
};

TEST_F(RecordingHttpClientTest, AReplyArrivesAfterItsDelayOnTheDirectorsClock) {
    RecordingHttpClient http;
    std::vector<HttpResponse> replies;
    http.send(tagged("Timestamp"), [&](const HttpResponse& response) { replies.push_back(response); });
    ASSERT_EQ(http.sent().size(), 1u);
    EXPECT_EQ(http.sent()[0].request.url, "https://time.example.com/date");

    ASSERT_TRUE(http.replyTo("Timestamp", RecordingHttpClient::ok("20240101"), 1.0f));
    Director::getInstance().advance(0.9);
    EXPECT_TRUE(replies.empty());
    // 0.9 + 0.2 = 1.1 seconds have passed, just beyond the delay of 1.0.
    Director::getInstance().advance(0.2);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].succeeded);
    EXPECT_EQ(replies[0].tag, "Timestamp");
    EXPECT_EQ(replies[0].body, "20240101");
    EXPECT_EQ(http.waitingCount(), 0u);
    // An answered request no longer waits, so a second reply to its tag finds nothing.
    EXPECT_FALSE(http.replyTo("Timestamp", RecordingHttpClient::ok("again")));
}

TEST_F(RecordingHttpClientTest, NoReplyReachesACancelledRequestOrAGoneClient) {
    auto owned = std::make_unique<RecordingHttpClient>();
    // This reference is good only until HttpClient::reset, as the installed client is owned
    // elsewhere after the move.
    RecordingHttpClient& http = *owned;
    HttpClient::install(std::move(owned));
    int calls = 0;
    const auto id = HttpClient::getInstance().send(tagged("A"), [&](const HttpResponse&) { ++calls; });
    HttpClient::getInstance().send(tagged("B"), [&](const HttpResponse&) { ++calls; });
    // The reply is already scheduled when the cancel comes, and B's is when its client is
    // destroyed. The step is the point where either could still fire.
    http.reply(id, RecordingHttpClient::ok("a"));
    http.cancel(id);
    http.replyTo("B", RecordingHttpClient::failure("refused"));
    HttpClient::reset();
    Director::getInstance().step();
    EXPECT_EQ(calls, 0);
}

} // namespace
