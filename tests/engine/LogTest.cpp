/*
 * Checks that the minimum level filters log lines before they reach the sink, by logging once at
 * each of four levels under different settings.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LogTest, LinesBelowTheMinimumLevelAreDroppedAndSilentDropsAll) {
    using Level = engine::Log::Level;
    std::vector<std::string> lines;
    engine::Log::setSink(
        [&lines](Level, const std::string& tag, const std::string& line) { lines.push_back(tag + ": " + line); });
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
    // The sink refers to the local vector, so it has to be replaced before the test returns, or a
    // later log line would write to a destroyed object.
    engine::Log::setSink({});
}
