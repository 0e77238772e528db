/*
 * Checks the order and the bookkeeping of the registry that resets process state. Each test builds
 * its own registry with callbacks that leave a trace, runs it, and compares the trace with the
 * listed names.
 */
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ResetRegistry;
using Level = ResetRegistry::Level;

TEST(ResetRegistry, ApplicationStateGoesFirstThenEachLevelNewestFirst) {
    ResetRegistry registry;
    std::vector<std::string> ran;
    const auto recorder = [&ran](const char* name) {
        return [&ran, name] {
            ran.push_back(name);
        };
    };
    registry.add("files", Level::Engine, recorder("files"));
    registry.add("store", Level::Application, recorder("store"));
    registry.add("director", Level::Engine, recorder("director"));
    registry.add("hub", Level::Application, recorder("hub"));

    registry.resetAll();

    const std::vector<std::string> expected{"hub", "store", "director", "files"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(registry.names(), expected);
}

TEST(ResetRegistry, ANameRegistersOnceAndEveryRunResetsAgain) {
    ResetRegistry registry;
    int value = 0;
    int laterRegistration = 0;
    registry.add("value", Level::Engine, [&value] { value = 0; });
    // The name is taken, so this callback is dropped, even though its level differs; the null
    // callback below is not listed either.
    registry.add("value", Level::Application, [&laterRegistration] { ++laterRegistration; });
    registry.add("nothing", Level::Engine, nullptr);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The value is dirtied before each run, so a zero afterwards must come from that run.
        value = 7;
        registry.resetAll();
        EXPECT_EQ(value, 0);
    }
    registry.resetAll();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(laterRegistration, 0);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"value"});
}

TEST(ResetRegistry, StateFirstTouchedDuringARunResetsFromTheNextRun) {
    ResetRegistry registry;
    int lateResets = 0;
    registry.add("early", Level::Engine, [&] { registry.add("late", Level::Engine, [&lateResets] { ++lateResets; }); });

    registry.resetAll();
    EXPECT_EQ(lateResets, 0);
    // The second run resets "late" first, being newest. "early" then adds the name again, which
    // changes nothing because it is already registered.
    registry.resetAll();
    EXPECT_EQ(lateResets, 1);
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"late", "early"}));
}

} // namespace
