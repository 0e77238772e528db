/*
 * Checks how DesktopUrlOpener starts an external program by giving it a small shell script in
 * place of the real one. The fixture writes the script into a fresh directory, the script records
 * its arguments in a file there, and the tests wait for that file and compare it with the URL.
 * Refused URLs and a missing program are checked the other way round, by a false result, a log
 * line and no file.
 */
#include "engine/desktop/DesktopUrlOpener.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using engine::DesktopUrlOpener;

namespace {

// A stand-in for xdg-open that writes its argument count and each argument in brackets to args.txt.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kobaru-opener-XXXXXX";
        dir = mkdtemp(pattern);
        program = dir + "/fake-open";
        // The temporary stream closes at the end of this statement, before the script can be run.
        // The script fills args.tmp and then renames it, so a waiting test sees either no args.txt
        // or a complete one.
        std::ofstream(program) << "#!/bin/sh\n"
                                  "out=\"$(dirname \"$0\")/args\"\n"
                                  "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                  "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                  "mv \"$out.tmp\" \"$out.txt\"\n";
        chmod(program.c_str(), 0700);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The program runs in a process of its own, so the file may appear after open has returned. If
    // it does not come within ten seconds, the stream fails to open and the result is an empty
    // string, which fails the caller's comparison.
    std::string waitForArguments() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(dir + "/args.txt") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(dir + "/args.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string dir;
    std::string program;
};

TEST_F(FakeOpener, TheUrlIsOneArgumentPassedVerbatimAndRunsNothing) {
    // Run through a shell, the semicolon, the $( ) and the backticks would each create a file in
    // dir. The spaces and quotes would also split or change the argument.
    const std::string url = "https://example.com/a b?q=1;touch " + dir + "/semicolon;$(touch " + dir +
                            "/dollar)&x='`touch " + dir + "/backtick`'\"";
    ASSERT_TRUE(DesktopUrlOpener(program).open(url));
    EXPECT_EQ(waitForArguments(), "1\n[" + url + "]\n");
    for (const char* planted : {"semicolon", "dollar", "backtick"}) {
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + planted)) << planted;
    }
}

TEST_F(FakeOpener, MailGoesThroughTheSameProgram) {
    ASSERT_TRUE(DesktopUrlOpener(program).open("mailto:support@example.com?subject=Hi%20there"));
    EXPECT_EQ(waitForArguments(), "1\n[mailto:support@example.com?subject=Hi%20there]\n");
}

TEST_F(FakeOpener, OtherSchemesAndAMissingProgramOpenNothing) {
    std::vector<std::string> lines;
    engine::Log::setSink(
        [&](engine::Log::Level, const std::string&, const std::string& line) { lines.push_back(line); });
    // The script exists for these two calls, so the refusal has to come from the URL and not from
    // the program.
    EXPECT_FALSE(DesktopUrlOpener(program).open("file:///etc/passwd"));
    EXPECT_FALSE(DesktopUrlOpener(program).open("--help"));
    EXPECT_FALSE(DesktopUrlOpener(dir + "/no-such-program").open("https://example.com/"));
    engine::Log::setSink(nullptr);
    // Gives a program started by mistake time to write its file; without the wait the check below
    // could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir + "/args.txt"));
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged. The last line belongs to the last call, the one with the missing program.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("would open https://example.com/"), std::string::npos);
}

} // namespace
