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

} // namespace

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
