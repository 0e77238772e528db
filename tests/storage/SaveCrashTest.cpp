#include "engine/core/SettingsFormat.h"
#include "engine/core/UserDefault.h"
#include "storage/DataManager.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKeyCount = 4;
constexpr int kKills = 300;
constexpr auto kTimeLimit = std::chrono::seconds(30);

std::string keyName(int index) {
    return "KEY_CRASH_" + std::to_string(index);
}

// Saves round after round, each round writing its number into every key in order, until killed. It
// starts by finishing the round a killed predecessor may have left half done.
[[noreturn]] void saveForever(const std::string& path) {
    engine::UserDefault::getInstance().setFilePath(path);
    DataManager& store = DataManager::getInstance();
    for (int round = std::max(1, store.loadData(keyName(0), 0, true));; ++round) {
        for (int key = 0; key < kKeyCount; ++key) {
            if (!store.saveData(keyName(key), round, true)) {
                _exit(2);
            }
        }
    }
}

// As saveForever, but after a random number of rounds it waits for the writer, as going to the
// background does, and tells the parent the round it has finished before it saves on.
[[noreturn]] void saveAndReportDurableRounds(const std::string& path, int reportPipe, unsigned seed) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setFilePath(path);
    DataManager& store = DataManager::getInstance();
    std::mt19937 random(seed);
    const int reportAfter = std::uniform_int_distribution<int>(1, 40)(random);
    for (int round = std::max(1, store.loadData(keyName(0), 0, true) + 1), done = 0;; ++round, ++done) {
        if (done == reportAfter) {
            if (!settings.waitForWrites() || write(reportPipe, &round, sizeof round) != sizeof round) {
                _exit(2);
            }
        }
        for (int key = 0; key < kKeyCount; ++key) {
            store.saveData(keyName(key), round, true);
        }
    }
}

} // namespace

// A kill after the wait that going to the background makes loses nothing saved before it, even while
// later saves are being written.
TEST(SaveCrash, AKillAfterTheBackgroundWaitLosesNothing) {
    constexpr int kBackgroundKills = 40;
    TempDirectory directory;
    const std::string path = directory.file("settings.txt");
    for (int kill = 0; kill < kBackgroundKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveAndReportDurableRounds(path, fds[1], 20270104u + static_cast<unsigned>(kill));
        }
        close(fds[1]);
        int durableRound = 0;
        const ssize_t got = read(fds[0], &durableRound, sizeof durableRound);
        ::kill(child, SIGKILL);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof durableRound)) << "the child ended before it reported";

        ASSERT_TRUE(engine::SettingsFormat::parse(directory.read("settings.txt")).intact) << "after kill " << kill;
        engine::UserDefault::getInstance().setFilePath(path);
        for (int key = 0; key < kKeyCount; ++key) {
            // The reported round was about to be saved: everything before it is on disk.
            ASSERT_GE(DataManager::getInstance().loadData(keyName(key), 0, true), durableRound - 1)
                << "key " << key << " after kill " << kill;
        }
    }
    engine::UserDefault::getInstance().reset();
}

// After a kill at any instant, the file is whole and holds the state after some completed save: the
// keys read r, ..., r, r-1, ..., r-1 for one round r, and r never goes back.
TEST(SaveCrash, AKilledProcessLeavesTheLastCompletedSave) {
    TempDirectory directory;
    const std::string path = directory.file("settings.txt");
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int previousRound = 0;
    int kills = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever(path);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;

        if (!std::filesystem::exists(path)) {
            ASSERT_EQ(previousRound, 0) << "the settings file vanished";
            continue;
        }
        ASSERT_TRUE(engine::SettingsFormat::parse(directory.read("settings.txt")).intact) << "after kill " << kills;
        settings.setFilePath(path);
        std::vector<int> rounds;
        for (int key = 0; key < kKeyCount; ++key) {
            rounds.push_back(DataManager::getInstance().loadData(keyName(key), 0, true));
        }
        const int round = rounds.front();
        ASSERT_GE(round, previousRound);
        for (int key = 1; key < kKeyCount; ++key) {
            ASSERT_LE(rounds[key], rounds[key - 1]) << "after kill " << kills;
            ASSERT_GE(rounds[key], round - 1) << "after kill " << kills;
        }
        previousRound = round;
    }
    settings.reset();
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    }
    EXPECT_GT(previousRound, 0);
    RecordProperty("kills", kills);
    RecordProperty("rounds", previousRound);
}
