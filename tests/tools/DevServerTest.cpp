#include "devserver/DevServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

// A silent request holds one of the server's threads; changing the fault lets it go at once, so
// that a client switching faults by turns cannot tie every thread up for minutes.
TEST(DevServer, ASilentRequestLetsGoWhenTheFaultChanges) {
    DevServer::Options options;
    options.fixtures = KOBARU_SOURCE_DIR "/assets/dev-server";
    options.fault = DevServer::Fault::Silent;
    DevServer server(options);
    ASSERT_TRUE(server.running());
    const auto started = std::chrono::steady_clock::now();
    std::future<int> status = std::async(std::launch::async, [&server] {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(20, 0);
        const httplib::Result result = client.Get("/date");
        return result ? result->status : -1;
    });
    while (server.received().empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.received().size(), 1U);
    EXPECT_EQ(status.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "silent means silent";
    server.setFault(DevServer::Fault::None);
    ASSERT_EQ(status.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(status.get(), 503);
}

// The browser build reaches the server only from a page on loopback: the grant names that page's
// origin, and a page anywhere else gets none, so its browser withholds the replies.
TEST(DevServer, OnlyALoopbackPageIsGrantedItsReplies) {
    DevServer::Options options;
    options.fixtures = KOBARU_SOURCE_DIR "/assets/dev-server";
    DevServer server(options);
    ASSERT_TRUE(server.running());
    httplib::Client client("127.0.0.1", server.port());
    const struct {
        const char* origin;
        bool granted;
    } cases[] = {
        {"http://127.0.0.1:8123", true},       {"http://localhost:9", true},
        {"http://[::1]:8080", true},           {"http://127.0.0.1", true},
        {"http://127.0.0.1.evil.test", false}, {"http://localhost:80@evil.test", false},
        {"https://example.com", false},        {"null", false},
    };
    for (const auto& each : cases) {
        const httplib::Headers preflight = {{"Origin", each.origin},
                                            {"Access-Control-Request-Method", "POST"},
                                            {"Access-Control-Request-Headers", "authorization"}};
        const httplib::Result asked = client.Options("/getCurrentTime.php", preflight);
        ASSERT_TRUE(asked) << each.origin;
        EXPECT_EQ(asked->status, 204) << each.origin;
        const httplib::Result got = client.Get("/date", {{"Origin", each.origin}});
        ASSERT_TRUE(got) << each.origin;
        EXPECT_EQ(got->status, 200) << each.origin;
        for (const httplib::Result* reply : {&asked, &got}) {
            EXPECT_EQ((*reply)->get_header_value("Access-Control-Allow-Origin"), each.granted ? each.origin : "")
                << each.origin;
        }
        EXPECT_EQ(asked->has_header("Access-Control-Allow-Headers"), each.granted) << each.origin;
    }
}
