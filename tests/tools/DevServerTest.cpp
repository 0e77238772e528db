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
