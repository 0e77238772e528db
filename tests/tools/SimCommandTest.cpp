// kobaru-sim as a person runs it: its help, and an interrupted career that leaves nothing behind.
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The shell splits the arguments, and error output is dropped, so out holds standard output alone.
// The status is in wait form, so callers decode it with the W macros.
CommandRun runSim(const std::string& arguments) {
    return runCommand(std::string(KOBARU_SIM_BINARY) + " " + arguments + " 2>/dev/null");
}

// A fresh iterator equals the end iterator only when there is no entry. The directory must exist,
// or the constructor throws.
bool isEmptyDirectory(const std::filesystem::path& directory) {
    return std::filesystem::directory_iterator(directory) == std::filesystem::directory_iterator();
}

} // namespace

TEST(SimCommand, HelpSucceedsAndShowsTheOptionalOptionsAsOptional) {
    for (const char* arguments : {"--help", "-h", "play --help"}) {
        SCOPED_TRACE(arguments);
        const CommandRun run = runSim(arguments);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
        EXPECT_NE(run.out.find("kobaru-sim play [--games N] [--seed S]"), std::string::npos) << run.out;
    }
    const CommandRun wrong = runSim("jump");
    EXPECT_EQ(WEXITSTATUS(wrong.status), 2);
}

TEST(SimCommand, AnInterruptedCareerRemovesItsTemporaryFolder) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // The process id and signal number keep parallel test runs and the two rounds apart.
        const std::filesystem::path temp =
            std::filesystem::temp_directory_path() /
            ("kobaru-sim-test-" + std::to_string(getpid()) + "-" + std::to_string(signal));
        std::filesystem::create_directories(temp);
        // Forked by hand because the test needs the child's process id to signal it, which popen
        // does not give.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set in the child alone, so the career makes its folder where the test can watch it.
            setenv("TMPDIR", temp.c_str(), 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            // So many games that the career is still playing when the signal arrives.
            execl(KOBARU_SIM_BINARY, KOBARU_SIM_BINARY, "play", "--games", "100000000", static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and buffered output
            // copied from the test process.
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (isEmptyDirectory(temp) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(isEmptyDirectory(temp)) << "the career made its folder";
        // Let it get into its games.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(child, signal);
        int status = 0;
        // Waiting comes before the folder check, as the child may still be cleaning up until it
        // has ended.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Cleaning up and then exiting normally is not enough: the parent must see a death by that
        // same signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends by the signal it got";
        EXPECT_TRUE(isEmptyDirectory(temp)) << "nothing left behind";
        std::filesystem::remove_all(temp);
    }
}

TEST(SimCommand, AMemoryCareerPlaysAsTheDurableOne) {
    const CommandRun durable = runSim("play --games 3 --seed 7");
    const CommandRun memory = runSim("play --games 3 --seed 7 --settings memory");
    ASSERT_TRUE(WIFEXITED(memory.status));
    EXPECT_EQ(WEXITSTATUS(memory.status), 0);
    // Everything but the speed.
    const auto withoutSpeed = [](std::string summary) {
        // Speed differs from run to run, so the text from this label up to the line break is cut;
        // a summary without the label is compared whole.
        const size_t line = summary.find("games per second");
        return line == std::string::npos ? summary : summary.erase(line, summary.find('\n', line) - line);
    };
    EXPECT_EQ(withoutSpeed(memory.out), withoutSpeed(durable.out));
    EXPECT_NE(memory.out.find("games 3\n"), std::string::npos) << memory.out;
    // An unknown settings kind is a usage error, with status 2 like an unknown command.
    EXPECT_EQ(WEXITSTATUS(runSim("play --settings disk").status), 2);
}
