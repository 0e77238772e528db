/*
 * Drives CurlHttpClient against a loopback server and compares both ends: the replies the caller
 * gets and the requests the server recorded. Replies travel through MainThreadQueue, so a callback
 * runs only while a test pumps that queue with runMainThreadUntil. The fixture empties the queue
 * before and after each test, because callbacks refer to a test's local variables and must not run
 * once these are gone. Several tests pump on for a while after the expected reply, to catch one
 * that should not come.
 */
#include "engine/net/CurlHttpClient.h"
#include "engine/core/MainThreadQueue.h"
#include "support/LoopbackServer.h"
#include "support/MainThreadWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

using engine::CurlHttpClient;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// An upper bound for a slow machine, not a delay: waits end as soon as their condition holds.
constexpr auto kPatience = std::chrono::seconds(20);

// Replies as they arrive, with the thread each arrived on.
struct Replies {
    std::vector<HttpResponse> responses;
    std::vector<std::thread::id> threads;

    // The callback holds a pointer to this object, so a Replies must neither move nor die while a
    // request is out.
    HttpClient::Callback collect() {
        return [this](const HttpResponse& response) {
            responses.push_back(response);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

// Waits without draining the queue, so replies stay posted.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HttpRequest get(const std::string& url, const std::string& tag = "T") {
    HttpRequest request;
    request.url = url;
    request.tag = tag;
    return request;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::getInstance().clear();
        engine::MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
        // A fatal failure in SetUp skips the test body, so no test runs against a server that did
        // not start.
        ASSERT_TRUE(server.running());
    }
    void TearDown() override { engine::MainThreadQueue::getInstance().clear(); }

    // A new server for each test, so its request count and records start empty.
    LoopbackServer server;
};

TEST_F(CurlHttpClientTest, GetCarriesPathQueryAndHeadersAndAnswersOnTheMainThread) {
    auto client = CurlHttpClient::create();
    HttpRequest request = get(server.url("/echo?a=1&b=two%20words"), "Timestamp");
    request.headers = {"X-Kobaru: yes"};
    Replies replies;
    client->send(request, replies.collect());

    ASSERT_TRUE(runMainThreadUntil([&] { return !replies.responses.empty(); }));
    const HttpResponse& response = replies.responses[0];
    EXPECT_TRUE(response.succeeded) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "echo");
    EXPECT_EQ(response.tag, "Timestamp");
    // Asked for in lower case here and as X-Echo-Method in the POST test: header lookup must
    // ignore case.
    EXPECT_EQ(response.header("x-echo-method"), "GET");
    EXPECT_TRUE(response.error.empty());
    EXPECT_EQ(replies.threads[0], std::this_thread::get_id());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/echo");
    EXPECT_EQ(received[0].query, (std::map<std::string, std::string>{{"a", "1"}, {"b", "two words"}}));
    EXPECT_EQ(received[0].headers.at("X-Kobaru"), "yes");
    EXPECT_TRUE(received[0].body.empty());
}

TEST_F(CurlHttpClientTest, PostSendsItsBodyByteForByte) {
    auto client = CurlHttpClient::create();
    HttpRequest request = get(server.url("/echo"), "PLOVA");
    request.method = HttpRequest::Method::Post;
    request.headers = {"Authorization: Basic dXNlcjpwYXNz"};
    const char bytes[] = "pn=a&pv=1.0&json=1\0\xff tail";
    // The length is given because the text holds a zero byte. sizeof is 26 with the terminator, so
    // 25 bytes are sent; built from the pointer alone, the string would stop after the first 18.
    request.body = std::string(bytes, sizeof bytes - 1);
    Replies replies;
    client->send(request, replies.collect());

    ASSERT_TRUE(runMainThreadUntil([&] { return !replies.responses.empty(); }));
    EXPECT_TRUE(replies.responses[0].succeeded) << replies.responses[0].error;
    EXPECT_EQ(replies.responses[0].header("X-Echo-Method"), "POST");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, request.body);
    EXPECT_EQ(received[0].headers.at("Authorization"), "Basic dXNlcjpwYXNz");
}

TEST_F(CurlHttpClientTest, EachFailureKindIsAFailedReplyOnce) {
    RefusingPort refusing;
    auto client = CurlHttpClient::create();
    // The time limit belongs to a client, not to a request, so the hanging case gets a client of
    // its own and the large bodies keep the default time.
    CurlHttpClient::Limits impatient;
    impatient.totalTimeout = std::chrono::milliseconds(300);
    auto impatientClient = CurlHttpClient::create(impatient);
    struct Case {
        const char* name;
        std::string url;
        bool succeeded;
        long status;
        bool impatient;
    };
    // The body sizes sit on both sides of the limit: 4 x 1024 x 1024 = 4194304 bytes must still be
    // accepted, 5000000 must not. Later checks use indexes 3 to 5, so new rows belong at the end.
    const std::vector<Case> cases = {
        {"refused", refusing.url("/echo"), false, 0, false},
        {"server error", server.url("/status/500"), false, 500, false},
        {"timeout", server.url("/hang"), false, 0, true},
        {"5 MB body", server.url("/huge?bytes=5000000"), false, 200, false},
        {"truncated body", server.url("/truncated"), false, 200, false},
        {"exactly 4 MiB", server.url("/huge?bytes=4194304"), true, 200, false},
    };
    // Sized before the first send: growing the vector later would move the elements that the
    // callbacks point to.
    std::vector<Replies> replies(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        (cases[i].impatient ? impatientClient : client)->send(get(cases[i].url, cases[i].name), replies[i].collect());
    }
    ASSERT_TRUE(runMainThreadUntil([&] {
        for (const Replies& reply : replies) {
            if (reply.responses.empty()) {
                return false;
            }
        }
        return true;
    }));
    // Nothing more arrives later.
    runMainThreadUntil([] { return false; }, std::chrono::milliseconds(100));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(replies[i].responses.size(), 1u);
        const HttpResponse& response = replies[i].responses[0];
        EXPECT_EQ(response.tag, cases[i].name);
        EXPECT_EQ(response.succeeded, cases[i].succeeded);
        // An error text is present exactly when the request failed.
        EXPECT_EQ(response.error.empty(), cases[i].succeeded) << response.error;
        // Leaves out the 5 MB and truncated rows, which fail in the body although the table lists
        // a 200 for them; the other four rows have their status compared.
        if (cases[i].status != 200 || cases[i].succeeded) {
            EXPECT_EQ(response.status, cases[i].status);
        }
    }
    // A body that was too long or cut short is dropped whole, so the caller never sees a part of
    // it.
    EXPECT_EQ(replies[3].responses[0].body, "");
    EXPECT_EQ(replies[4].responses[0].body, "");
    EXPECT_EQ(replies[5].responses[0].body.size(), 4194304u);
}

TEST_F(CurlHttpClientTest, AHeaderWithALineBreakFailsUnsent) {
    auto client = CurlHttpClient::create();
    HttpRequest request = get(server.url("/echo"));
    // Sent as it stands, the line break would end X-Name and make X-Injected a second header, so
    // the client has to refuse the request before anything reaches the server.
    request.headers = {"X-Name: a\r\nX-Injected: b"};
    Replies replies;
    client->send(request, replies.collect());

    ASSERT_TRUE(runMainThreadUntil([&] { return !replies.responses.empty(); }));
    EXPECT_FALSE(replies.responses[0].succeeded);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientWithRequestsOutCallsNothing) {
    auto client = CurlHttpClient::create();
    int calls = 0;
    client->send(get(server.url("/hang")), [&](const HttpResponse&) { ++calls; });
    client->send(get(server.url("/echo")), [&](const HttpResponse&) { ++calls; });
    // The echo reply is posted but not run; the hang is still on the wire.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 2; }));
    // Waits without pumping, so the echo reply is certain to sit in the queue when the client is
    // destroyed.
    ASSERT_TRUE(waitUntil([] { return engine::MainThreadQueue::getInstance().pendingCount() > 0; }));

    client.reset();
    server.release();
    // Pumping now gives the posted reply its chance to run; the count must stay 0 all the same.
    runMainThreadUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpClientTest, ACancelledRequestGetsNoCallbackAndOthersGoOn) {
    auto client = CurlHttpClient::create();
    int cancelledCalls = 0;
    const HttpClient::RequestId slow =
        client->send(get(server.url("/slow?ms=100")), [&](const HttpResponse&) { ++cancelledCalls; });
    client->cancel(slow);
    Replies replies;
    client->send(get(server.url("/echo")), replies.collect());

    ASSERT_TRUE(runMainThreadUntil([&] { return !replies.responses.empty(); }));
    // Pumps for 300 ms, well past the 100 ms the cancelled request would have taken to answer.
    runMainThreadUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_TRUE(replies.responses[0].succeeded);
}

TEST_F(CurlHttpClientTest, TwoHundredConcurrentRequestsAreEachAnsweredOnce) {
    constexpr int kRequests = 200;
    auto client = CurlHttpClient::create();
    std::map<std::string, int> answers;
    for (int i = 0; i < kRequests; ++i) {
        const std::string tag = "r" + std::to_string(i);
        client->send(get(server.url("/echo?n=" + std::to_string(i)), tag), [&answers](const HttpResponse& response) {
            // One sum records both outcome and repetition: 1 is a single success, 2 is two
            // successes, and 1000 or more means a failure.
            answers[response.tag] += response.succeeded ? 1 : 1000;
        });
    }
    // The map has one entry per tag, so its size reaches 200 only when every request has been
    // answered; a repeated answer raises a count instead and shows in the loop below.
    ASSERT_TRUE(runMainThreadUntil([&] { return answers.size() == kRequests; }));
    runMainThreadUntil([] { return false; }, std::chrono::milliseconds(100));
    for (const auto& [tag, count] : answers) {
        EXPECT_EQ(count, 1) << tag;
    }
    EXPECT_EQ(server.requestCount(), static_cast<size_t>(kRequests));
}

} // namespace

namespace {

// The body differs from the "echo" of the final page, so a redirect handed back unfollowed cannot
// pass for success.
LoopbackServer::Reply redirectTo(int status, const std::string& location) {
    return {status, "moved", "text/plain", {{"Location", location}}};
}

TEST_F(CurlHttpClientTest, RedirectsAreFollowedOnlyWithinTheSameSchemeHostAndPort) {
    // A second server on another port, there to show that a refused redirect sends it nothing.
    LoopbackServer elsewhere;
    const std::string otherPort = elsewhere.url("/echo");
    // Usually the same machine, and the same port, but another host name: hosts are compared as
    // written, so this must be refused.
    const std::string otherHost = "http://localhost:" + std::to_string(server.port()) + "/echo";
    const std::string otherScheme = "https://127.0.0.1:" + std::to_string(server.port()) + "/echo";
    server.serve("/same-307", redirectTo(307, "/echo?hop=1"));
    server.serve("/same-302", redirectTo(302, server.url("/echo")));
    server.serve("/port", redirectTo(307, otherPort));
    server.serve("/host", redirectTo(307, otherHost));
    server.serve("/scheme", redirectTo(301, otherScheme));
    server.serve("/loop", redirectTo(302, "/loop"));
    struct Case {
        const char* path;
        bool succeeds;
        const char* methodAtTheEnd;
    };
    auto client = CurlHttpClient::create();
    // Each request is answered before the next is sent, which keeps the server's records in the
    // order of this list. The 307 repeats the POST, whereas after the 302 the method becomes GET.
    for (const Case& c : {Case{"/same-307", true, "POST"}, Case{"/same-302", true, "GET"}, Case{"/port", false, ""},
                          Case{"/host", false, ""}, Case{"/scheme", false, ""}, Case{"/loop", false, ""}}) {
        HttpRequest request = get(server.url(c.path), "PLOVA");
        request.method = HttpRequest::Method::Post;
        request.body = "model=x&id=42";
        Replies replies;
        client->send(request, replies.collect());
        ASSERT_TRUE(runMainThreadUntil([&] { return !replies.responses.empty(); })) << c.path;
        const HttpResponse& response = replies.responses[0];
        EXPECT_EQ(response.succeeded, c.succeeds) << c.path << ": " << response.error;
        if (c.succeeds) {
            EXPECT_EQ(response.body, "echo") << c.path;
            EXPECT_EQ(response.header("X-Echo-Method"), c.methodAtTheEnd) << c.path;
        } else {
            EXPECT_FALSE(response.error.empty()) << c.path;
            EXPECT_TRUE(response.body.empty()) << c.path;
        }
    }
    const auto received = server.received();
    // Guards the index below: record 0 is the first POST to /same-307 and record 1 is its followed
    // hop.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[1].query.at("hop"), "1");
    EXPECT_EQ(received[1].body, "model=x&id=42") << "a 307 repeats the form";
    // Two requests for each followed redirect, one for each refused one, and six for the loop, the
    // first plus five repeats: 13 in all.
    EXPECT_EQ(received.size(), 2u + 2u + 1u + 1u + 1u + 6u) << "six hops of the loop, then it stops";
    EXPECT_EQ(elsewhere.requestCount(), 0u) << "nothing reaches another port";
}

} // namespace
