/*
 * Checks the logger's level filter and the form in which lines reach the platform. The sink and
 * the minimum level are static state that outlasts a test, so the first test ends with its sink
 * removed and the level at Debug, and the second can then log a warning to stderr.
 */
#include "engine/core/Log.h"
#include "engine/core/PlatformLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LogTest, LinesBelowTheMinimumLevelAreDroppedAndSilentDropsAll) {
    using Level = engine::Log::Level;
    std::vector<std::string> lines;
    engine::Log::setSink(
        [&lines](Level, const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
    // One line per level, so the captured lines show exactly where the cut falls.
    const auto logEach = [] {
        engine::Log::debug("t", "debug");
        engine::Log::info("t", "info %d", 1);
        engine::Log::warn("t", "warn");
        engine::Log::error("t", "error");
    };
    engine::Log::setMinimumLevel(Level::Warn);
    logEach();
    EXPECT_EQ(lines, (std::vector<std::string>{"t: warn", "t: error"}));
    lines.clear();
    engine::Log::setMinimumLevel(Level::Silent);
    logEach();
    EXPECT_TRUE(lines.empty());
    engine::Log::setMinimumLevel(Level::Debug);
    logEach();
    EXPECT_EQ(lines.size(), 4u);
    // The sink refers to the local lines, so it must be gone before they are.
    engine::Log::setSink({});
}

// Without a sink each level reaches the platform's log at its own priority: Android's numbers on a
// phone, the level's letter on stderr elsewhere.
TEST(LogTest, EachLevelHasItsPlatformPriorityAndStderrForm) {
    using Level = engine::Log::Level;
    const struct {
        Level level;
        int android;
        const char* line;
    } cases[] = {{Level::Debug, 3, "D/Tag: text\n"},
                 {Level::Info, 4, "I/Tag: text\n"},
                 {Level::Warn, 5, "W/Tag: text\n"},
                 {Level::Error, 6, "E/Tag: text\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(engine::PlatformLog::androidPriority(c.level), c.android);
        EXPECT_EQ(engine::PlatformLog::stderrLine(c.level, "Tag", "text"), c.line);
    }
    EXPECT_EQ(engine::PlatformLog::androidPriority(Level::Silent), 0);

    // With no sink set, the line takes the platform path; capturing must begin before it is
    // logged.
    testing::internal::CaptureStderr();
    engine::Log::warn("Tag", "to the platform %d", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "W/Tag: to the platform 7\n");
}
