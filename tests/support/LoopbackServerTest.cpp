#include "support/LoopbackServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

// A server stopped before its accept loop had begun once listened for ever and hung the test's end.
TEST(LoopbackServer, AcceptsOnceMadeAndStopsAtAnyMoment) {
    for (int i = 0; i < 200; ++i) {
        LoopbackServer server;
        ASSERT_TRUE(server.running());
    }
    LoopbackServer server;
    server.serve("/made", {201, "{}", "application/json", {{"X-Made", "yes"}}});
    httplib::Client client("127.0.0.1", server.port());
    const auto answer = client.Get("/made");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201);
    EXPECT_EQ(answer->get_header_value("X-Made"), "yes");
    EXPECT_EQ(client.Get("/unknown")->status, 404);
}

} // namespace
