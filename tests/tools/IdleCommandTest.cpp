/*
 * Runs the idle command in-process on the shipped assets and checks its exit code and the text it
 * prints. The helper passes the arguments and hands back both output streams as strings. Checks on
 * the tables look for a line break and exact padding, so they depend on the column layout as well
 * as on the numbers. Changing the shipped sleep rule or the row format means changing the expected
 * text here.
 */
#include "sim/IdleCommand.h"
#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string kAssets = std::string(KOBARU_SOURCE_DIR) + "/assets";

int run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int code = runIdleCommand(args, kAssets, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
}

} // namespace

TEST(IdleCommand, PlaysTheShippedTableAndPrintsScoresItemsAndTheSleepCredit) {
    FreshProcessState freshState;
    std::string out, err;
    ASSERT_EQ(run({"--hours", "0.5", "--taps-per-second", "3"}, out, err), 0) << err;
    // Half an hour at 3 taps a second.
    EXPECT_NE(out.find("\n  0.50  "), std::string::npos) << out;
    // 0.5 hours is 1800 seconds, and 1800 * 3 = 5400 taps.
    EXPECT_NE(out.find("  5400  "), std::string::npos) << out;
    EXPECT_NE(out.find("\n   1  "), std::string::npos) << "the first item's row";
    EXPECT_NE(out.find("\n  10  "), std::string::npos) << "the last item's row";
    // The shipped sleep rule: 2 hours in full, then a quarter, capped at 8 hours.
    EXPECT_NE(out.find("\n       1  1:00:00  "), std::string::npos) << out;
    // 2 full hours plus a quarter of the other 2 make 2:30. For 8 hours it is 2 + 6 / 4 = 3:30,
    // and 10 hours are cut to 8 and give the same.
    EXPECT_NE(out.find("\n       4  2:30:00  "), std::string::npos) << out;
    EXPECT_NE(out.find("\n       8  3:30:00  "), std::string::npos) << out;
    EXPECT_NE(out.find("\n      10  3:30:00  "), std::string::npos) << out;
}

TEST(IdleCommand, BadOptionsAreNamed) {
    FreshProcessState freshState;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "needs --hours"},
        {{"--hours"}, "--hours needs a value"},
        {{"--hours", "0"}, "--hours must be"},
        {{"--hours", "abc"}, "--hours must be"},
        {{"--hours", "1001"}, "--hours must be"},
        {{"--hours", "1", "--taps-per-second", "-1"}, "--taps-per-second must be"},
        {{"--hours", "1", "--speed", "2"}, "unknown option --speed"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        // Bad options exit with 2, while the missing asset directory below exits with 1.
        EXPECT_EQ(run(c.args, out, err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
    std::string out, err;
    EXPECT_EQ(run({"--help"}, out, err), 0);
    EXPECT_EQ(out.rfind("usage: kobaru-sim idle --hours H", 0), 0u) << out;
    EXPECT_EQ(run({"--hours", "1", "--assets", "/nonexistent"}, out, err), 1);
    EXPECT_NE(err.find("no Trillion/trillion.xml under /nonexistent"), std::string::npos) << err;
}
