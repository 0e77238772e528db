/*
 * Checks three parts of the desktop player with plain values in and expected values out: timed
 * input scripts, command-line options and the size of the window. A script is parsed and then
 * drained by takeDue calls with a rising clock, so those calls in a test depend on the ones before
 * them. The option and window tests run tables in which each row stands alone. Refused input is
 * compared by its full message, so a change of wording in the parser fails here.
 */
#include "desktop/PlayerOptions.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/InputScript.h"

#include <gtest/gtest.h>

#include <vector>

using Kind = engine::InputScript::Kind;

// The lines are given out of order, the key at 2.0 before the tap at 0.5, so parse has to sort
// them by time; comments and blank lines yield no step.
TEST(InputScriptTest, StepsComeDueInTimeOrder) {
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# a comment\n"
                             "2.0 key back\n"
                             "0.5 tap 320 500   # trailing comment\n"
                             "\n"
                             "1.0 drag 0 0 100 200 0.05\n"
                             "3 background\n3.5 foreground\n4 screenshot shot.png\n5 quit\n",
                             error))
        << error;
    std::vector<Kind> kinds;
    for (const auto& step : script.steps()) {
        kinds.push_back(step.kind);
    }
    const std::vector<Kind> expected{Kind::Down,       Kind::Up,         Kind::Down,       Kind::KeyPress,
                                     Kind::Background, Kind::Foreground, Kind::Screenshot, Kind::Quit};
    ASSERT_EQ(kinds, expected) << "a tap is a press and a release, a drag one step until it runs";
    ASSERT_TRUE(script.steps()[2].drag.has_value());
    EXPECT_EQ(script.steps()[2].drag->to, (engine::Vec2{100, 200}));
    EXPECT_EQ(script.steps()[3].key, engine::KeyCode::Back);
    EXPECT_EQ(script.steps()[6].file, "shot.png");

    // Each call hands out what has come due since the last one, and a step is handed out once. The
    // eight steps give 0 + 1 + 2 + 7 = 10, because the drag's single step becomes a press, a move
    // and a release. The times must rise from call to call for these counts to hold.
    EXPECT_EQ(script.takeDue(0.4).size(), 0u);
    EXPECT_EQ(script.takeDue(0.5).size(), 1u) << "the tap's press is due at 0.5, its release a frame later";
    EXPECT_EQ(script.takeDue(1.0).size(), 2u) << "the tap's release and the drag's press";
    EXPECT_FALSE(script.finished());
    EXPECT_EQ(script.takeDue(100).size(), 7u) << "the drag's last move and release, then the rest";
    EXPECT_TRUE(script.finished());
}

// A drag moves the touch to where it is at each frame's time, however long it lasts; the last frame
// moves it to its end and lifts it there.
TEST(InputScriptTest, ADragMovesAlongItsLineFrameByFrame) {
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("1.0 drag 0 0 100 200 3600\n1.5 key enter\n", error)) << error;
    // At 60 frames a second, 3600 s would be 216,000 moves if they were laid out in advance.
    ASSERT_EQ(script.steps().size(), 2u) << "an hour's drag is one step, not 216,000";

    struct Expected {
        double now;
        std::vector<Kind> kinds;
        engine::Vec2 last;
    };
    // The point is start + (end - start) * elapsed / duration: at 901 s the drag is 900 s old, a
    // quarter of 3600, so it is at 25,50. The key due at 1.5 comes out in that same frame, ahead
    // of the move.
    const Expected frames[] = {
        {1.0, {Kind::Down}, {0, 0}},
        {1.0 + 900, {Kind::KeyPress, Kind::Move}, {25, 50}},
        {1.0 + 1800, {Kind::Move}, {50, 100}},
        {1.0 + 3600, {Kind::Move, Kind::Up}, {100, 200}},
    };
    for (const Expected& frame : frames) {
        SCOPED_TRACE(frame.now);
        const std::vector<engine::InputScript::Step> due = script.takeDue(frame.now);
        std::vector<Kind> kinds;
        for (const auto& step : due) {
            kinds.push_back(step.kind);
        }
        EXPECT_EQ(kinds, frame.kinds);
        // back() on an empty vector is undefined, so the test stops here instead.
        ASSERT_FALSE(due.empty());
        EXPECT_EQ(due.back().point, frame.last);
    }
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.takeDue(10000).empty());

    // The finished script is used again: parse replaces its steps and starts afresh, so the step
    // at 1 is due although the clock had reached 10000. A duration of 0 must still end at the
    // drag's target.
    ASSERT_TRUE(script.parse("1 drag 0 0 10 10 0\n", error)) << error;
    const auto instant = script.takeDue(1);
    ASSERT_EQ(instant.size(), 3u) << "down, move and up at once";
    EXPECT_EQ(instant[2].point, (engine::Vec2{10, 10}));
}

TEST(InputScriptTest, ABadLineIsRefusedWithItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tap 1 2", "line 1: a step starts with its time in seconds"},
        {"0.5", "line 1: a time without a step"},
        {"\n0.5 tap 1", "line 2: tap needs x and y"},
        {"-1 quit", "line 1: the time must be between 0 and 86400 seconds"},
        {"nan quit", "line 1: a step starts with its time in seconds"},
        {"1e9 quit", "line 1: the time must be between 0 and 86400 seconds"},
        {"1 key home", "line 1: key needs back, enter, space or menu"},
        {"1 drag 0 0 1 1", "line 1: drag needs x0 y0 x1 y1 and a duration in seconds"},
        {"1 drag 0 0 1 1 3600.5", "line 1: a drag lasts from 0 to 3600 seconds"},
        {"1 drag 0 0 1 1 -1", "line 1: a drag lasts from 0 to 3600 seconds"},
        {"1 jump", "line 1: unknown step \"jump\""},
        {"1 quit now", "line 1: unexpected \"now\" after the step"},
        {"1 screenshot", "line 1: screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        engine::InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(script.steps().empty());
    }
}

// A run is headless when there is no display, and also with --bench or with --server local
// --explore where there is one.
TEST(PlayerOptionsTest, OptionsAndTheirErrors) {
    struct Case {
        std::vector<const char*> args;
        bool display;
        bool ok;
        bool headless;
        float width, height;
        // For refused rows only this is compared after ok, so their headless, width and height are
        // fillers.
        const char* error;
    };
    const Case cases[] = {
        {{}, true, true, false, 720, 1280, ""},
        {{}, false, true, true, 720, 1280, ""},
        {{"--frame", "1536x2048", "--headless"}, true, true, true, 1536, 2048, ""},
        {{"--bench"}, true, true, true, 720, 1280, ""},
        {{"--frame", "720"}, true, false, false, 0, 0, "--frame takes WIDTHxHEIGHT, each 1..4096, not \"720\""},
        {{"--frame", "0x10"}, true, false, false, 0, 0, "--frame takes WIDTHxHEIGHT, each 1..4096, not \"0x10\""},
        {{"--frame", "10x10x"}, true, false, false, 0, 0, "--frame takes WIDTHxHEIGHT, each 1..4096, not \"10x10x\""},
        {{"--after", "-1"}, true, false, false, 0, 0, "--after takes seconds from 0 to 3600, not \"-1\""},
        {{"--screenshot"}, true, false, false, 0, 0, "--screenshot needs a value"},
        {{"--fast"}, true, false, false, 0, 0, "unknown option --fast"},
        {{"--ads", "sometimes"}, true, false, false, 0, 0, "--ads takes normal, fail or none, not \"sometimes\""},
        {{"--server", "ftp://127.0.0.1"},
         true,
         false,
         false,
         0,
         0,
         "--server takes an http:// or https:// address or local, not \"ftp://127.0.0.1\""},
        {{"--server", "local"}, true, false, false, 0, 0, "--server local needs --explore"},
        {{"--server", "local", "--explore"}, true, true, true, 720, 1280, ""},
    };
    for (const Case& c : cases) {
        // The first entry is the program's name, as in main, so the options start at index 1.
        std::vector<const char*> argv{"kobaru-desktop"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PlayerOptions options;
        std::string error;
        const bool ok = parsePlayerOptions(static_cast<int>(argv.size()), argv.data(), c.display, options, error);
        const std::string name = argv.size() > 1 ? argv[1] : "(none)";
        ASSERT_EQ(ok, c.ok) << name;
        if (!ok) {
            EXPECT_EQ(error, c.error) << name;
            continue;
        }
        EXPECT_EQ(options.headless, c.headless) << name;
        EXPECT_EQ(options.frame, (engine::Size{c.width, c.height})) << name;
    }
}

TEST(PlayerOptionsTest, SpeedGoesWithAutoplayWithinItsRange) {
    struct Case {
        std::vector<const char*> args;
        // 0 marks a row that must be refused: the smallest speed accepted is 0.25, so success is
        // expected just when this is above 0.
        double speed;
        const char* error;
    };
    // --speed may come before --autoplay, so whether it has its partner can be judged only once
    // all options are read. 16 is still accepted and 17 is not, and 2x shows that the whole text
    // must be a number.
    const Case cases[] = {
        {{"--autoplay"}, 1, ""},
        {{"--autoplay", "--speed", "0.5"}, 0.5, ""},
        {{"--speed", "8", "--autoplay", "--games", "5"}, 8, ""},
        {{"--board", "--autoplay", "--speed", "16"}, 16, ""},
        {{"--autoplay", "--speed", "0.2"}, 0, "--speed takes a factor from 0.25 to 16, not \"0.2\""},
        {{"--autoplay", "--speed", "17"}, 0, "--speed takes a factor from 0.25 to 16, not \"17\""},
        {{"--autoplay", "--speed", "fast"}, 0, "--speed takes a factor from 0.25 to 16, not \"fast\""},
        {{"--autoplay", "--speed", "2x"}, 0, "--speed takes a factor from 0.25 to 16, not \"2x\""},
        {{"--autoplay", "--speed", "nan"}, 0, "--speed takes a factor from 0.25 to 16, not \"nan\""},
        {{"--autoplay", "--speed", ""}, 0, "--speed takes a factor from 0.25 to 16, not \"\""},
        {{"--autoplay", "--speed"}, 0, "--speed needs a value"},
        {{"--speed", "2"}, 0, "--speed needs --autoplay or --explore"},
        {{"--explore", "--speed", "4"}, 4, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"kobaru-desktop"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PlayerOptions options;
        std::string error;
        const bool ok = parsePlayerOptions(static_cast<int>(argv.size()), argv.data(), true, options, error);
        std::string line;
        for (const char* arg : c.args) {
            line += std::string(arg) + " ";
        }
        EXPECT_EQ(error, c.error) << line;
        EXPECT_EQ(ok, c.speed > 0) << line;
        if (ok) {
            EXPECT_EQ(options.speed, c.speed) << line;
        }
    }
}

TEST(DesktopWindowTest, TheWindowShrinksToFitTheMonitorKeepingTheFrameShape) {
    struct Case {
        int frameWidth, frameHeight, areaWidth, areaHeight, width, height;
    };
    // The limit is 95% of the area on each side, and a frame within it keeps its size. For
    // 720x1280 on 1040 high, 988 * 720 / 1280 = 555.75 gives 556; for 2000x500 on 1000 wide, 950 *
    // 500 / 2000 = 237.5 gives 238, so sizes are rounded, not cut.
    const Case cases[] = {
        {720, 1280, 1920, 1400, 720, 1280}, // fits
        {720, 1280, 1920, 1040, 556, 988},  // 95% of 1040 high
        {1536, 2048, 1280, 1000, 713, 950}, // a tablet frame on a small screen
        {2000, 500, 1000, 1000, 950, 238},  // width decides
    };
    for (const Case& c : cases) {
        int width = 0;
        int height = 0;
        engine::DesktopWindow::fitToArea(c.frameWidth, c.frameHeight, c.areaWidth, c.areaHeight, width, height);
        EXPECT_EQ(width, c.width) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(height, c.height) << c.frameWidth << "x" << c.frameHeight;
    }
}
