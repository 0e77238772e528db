/*
 * Checks how achievements unlock from a packed lunch box or from a number of games, how their coin
 * rewards are paid, and how both states are kept as saved text. Each check sets up a ModelSandbox
 * before it builds the AchievementManager, so that game data and saved states are in place when
 * the manager is created. Results are read from return values, from the manager's getters and from
 * the raw text under kStatesKey.
 */
#include "model/AchievementManager.h"

#include "ModelSandbox.h"

#include <gtest/gtest.h>

using namespace GameConstant;
using Counts = AchievementManager::KindCounts;

namespace {

constexpr const char* kStatesKey = "KEY_ACHIEVEMENT_DATA";

std::string storedStates() {
    return DataManager::getInstance().loadData(kStatesKey, "", true);
}

} // namespace

TEST(AchievementManager, LunchBoxRulesUnlockInIndexOrderAndSaveOnce) {
    struct Case {
        const char* name;
        int box;
        int cloth;
        Counts counts;
        int pieces;
        std::vector<int> unlocked;
    };
    // Counts are per food kind, by index. Indexes 0 and 5 are added up for the fried-or-sweet
    // limit, so 2 + 1 passes and 2 + 2 does not. The rows after the third hold 14 pieces, which
    // keeps achievement 0 with its full box of 16 out of their results; only the last row lets it
    // join in.
    const Case cases[] = {
        {"full box, three fried or sweet", 1, 1, {2, 0, 0, 0, 0, 1, 0}, 16, {0}},
        {"15 pieces are not full", 1, 1, {2, 0, 0, 0, 0, 1, 0}, 15, {}},
        {"four fried or sweet", 1, 1, {2, 0, 0, 0, 0, 2, 0}, 16, {}},
        {"seafood", 1, 1, {4, 0, 0, 0, 0, 0, 5}, 14, {1}},
        {"fried", 1, 1, {6, 0, 0, 0, 0, 0, 4}, 14, {2}},
        {"grain in box 0 on cloth 4", 0, 4, {4, 0, 5, 0, 0, 0, 0}, 14, {3}},
        {"grain in box 0 on cloth 3", 0, 3, {4, 0, 5, 0, 0, 0, 0}, 14, {}},
        {"grain in box 1 on cloth 4", 1, 4, {4, 0, 5, 0, 0, 0, 0}, 14, {}},
        {"vegetables", 1, 1, {4, 7, 0, 0, 0, 0, 0}, 14, {4}},
        {"meat in box 2", 2, 1, {4, 0, 0, 5, 0, 0, 0}, 14, {5}},
        {"meat in box 1", 1, 1, {4, 0, 0, 5, 0, 0, 0}, 14, {}},
        {"eggs", 1, 1, {4, 0, 0, 0, 7, 0, 0}, 14, {6}},
        {"several at once", 0, 4, {0, 7, 5, 0, 7, 0, 5}, 16, {0, 1, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        ModelSandbox sandbox;
        AchievementManager achievements;
        EXPECT_EQ(achievements.unlockWithBento(c.box, c.cloth, c.counts, c.pieces), c.unlocked) << c.name;
        EXPECT_EQ(achievements.getUnlockedAchievementCount(), static_cast<int>(c.unlocked.size())) << c.name;
        // Nothing may be written when nothing unlocks, so the saved text stays empty for exactly
        // those rows.
        EXPECT_EQ(storedStates().empty(), c.unlocked.empty()) << c.name;
        EXPECT_TRUE(achievements.unlockWithBento(c.box, c.cloth, c.counts, c.pieces).empty())
            << c.name << ": unlocks once";
    }
}

TEST(AchievementManager, PlayCountUnlocksTheFirstLockedMatchOnly) {
    ModelSandbox sandbox;
    // Achievements 7 and 8 both ask for 10 games.
    sandbox.useGameData("{\"ACHIEVEMENT_DATA\": [[0,400,1,0],[1,500,1,0],[2,500,1,0],[3,800,1,0],[4,600,1,0],"
                        "[5,1000,1,0],[6,600,1,0],[7,300,3,10],[8,500,3,10],[9,1000,3,30],[10,2000,1,40]]}");
    AchievementManager achievements;
    EXPECT_EQ(achievements.unlockWithPlayCount(9), -1);
    EXPECT_EQ(achievements.unlockWithPlayCount(10), 7);
    EXPECT_EQ(achievements.unlockWithPlayCount(10), 8);
    EXPECT_EQ(achievements.unlockWithPlayCount(10), -1);
    EXPECT_EQ(achievements.unlockWithPlayCount(0), -1) << "lunch-box achievements have value 0 but no play count";
    // The match is exact, not "at least": achievement 9 is still locked and asks for 30 games, yet
    // 40 does not unlock it.
    EXPECT_EQ(achievements.unlockWithPlayCount(40), -1) << "only PLAY_COUNT achievements count games";
    EXPECT_EQ(achievements.getUnlockedAchievementCount(), 2);
}

TEST(AchievementManager, RewardsArePaidOnceAndStatesRoundTripThroughTheSaveData) {
    ModelSandbox sandbox;
    {
        AchievementManager achievements;
        EXPECT_FALSE(achievements.canReceiveReward());
        EXPECT_EQ(achievements.unlockWithPlayCount(1), 7);
        // Five of the kind at index 6 unlock achievement 1. With 10 pieces the box is not full, so
        // achievement 0 stays locked.
        achievements.unlockWithBento(1, 1, {0, 0, 0, 0, 0, 0, 5}, 10);
        EXPECT_TRUE(achievements.canReceiveReward());
        const int reward = achievements.getAchievement(7)->getAchievementData()->getRewardCoin();
        EXPECT_GT(reward, 0);
        EXPECT_EQ(achievements.receiveReward(7), reward);
        EXPECT_EQ(achievements.receiveReward(7), 0);
        EXPECT_EQ(achievements.receiveReward(11), 0);
        EXPECT_EQ(achievements.receiveReward(-1), 0);
        EXPECT_TRUE(achievements.canReceiveReward()) << "achievement 1 is still to collect";
    }
    // Each entry is index, received, unlocked: 1,0,1 is unlocked but not collected, 7,1,1 is
    // unlocked and paid. Locked achievements are written too.
    EXPECT_EQ(storedStates(), "0,0,0;1,0,1;2,0,0;3,0,0;4,0,0;5,0,0;6,0,0;7,1,1;8,0,0;9,0,0;10,0,0");
    sandbox.restart();
    AchievementManager again;
    EXPECT_TRUE(again.getAchievement(7)->hasReceived());
    EXPECT_TRUE(again.getAchievement(7)->isUnlocked());
    EXPECT_TRUE(again.getAchievement(1)->canReceive());
    EXPECT_EQ(again.getUnlockedAchievementCount(), 2);
    EXPECT_EQ(again.receiveReward(7), 0) << "paid once, also across a restart";
}

TEST(AchievementManager, SavedStatesWithBadEntriesKeepTheGoodOnes) {
    struct Case {
        const char* stored;
        std::vector<int> unlocked;
        std::vector<int> received;
    };
    // An entry is dropped when its index is out of range (12, -1), when it has fewer than three
    // fields (3,1) or when a field is not a number (x, a). Fields after the third are ignored, so
    // 2,0,1,9,9 still unlocks 2, and a trailing separator does no harm.
    const Case cases[] = {
        {"", {}, {}},
        {"0,1,1;12,1,1;3,1;-1,0,1;5,0,1;", {0, 5}, {0}},
        {"2,0,1,9,9;x,1,1;4,a,1;6,0,1", {2, 6}, {}},
        {";7,1,1", {}, {}}, // an empty first entry means no saved states at all
    };
    for (const Case& c : cases) {
        ModelSandbox sandbox;
        DataManager::getInstance().saveData(kStatesKey, std::string(c.stored), true);
        sandbox.restart();
        AchievementManager achievements;
        for (int index = 0; index < ACHIEVEMENT_COUNT; ++index) {
            const Achievement* achievement = achievements.getAchievement(index);
            const bool unlocked = std::count(c.unlocked.begin(), c.unlocked.end(), index) > 0;
            const bool received = std::count(c.received.begin(), c.received.end(), index) > 0;
            EXPECT_EQ(achievement->isUnlocked(), unlocked) << c.stored << " index " << index;
            EXPECT_EQ(achievement->hasReceived(), received) << c.stored << " index " << index;
        }
    }
}

TEST(AchievementManager, EveryAchievementHasARecordEvenWithoutGameData) {
    ModelSandbox sandbox;
    sandbox.useGameData("{\"ACHIEVEMENT_DATA\": [[0, 400, 1, 0]]}");
    AchievementManager achievements;
    EXPECT_EQ(achievements.getAchievement(0)->getAchievementData()->getRewardCoin(), 400);
    // Both ends of the loop are out of range, and even there the getter must return an object with
    // data.
    for (int index = -1; index <= ACHIEVEMENT_COUNT; ++index) {
        ASSERT_NE(achievements.getAchievement(index), nullptr);
        ASSERT_NE(achievements.getAchievement(index)->getAchievementData(), nullptr);
    }
    EXPECT_EQ(achievements.getAchievement(10)->getAchievementData()->getIndex(), 10);
    // Records without a row in the game data must not ask for a play count: one game unlocks 7
    // under the default data, but nothing here.
    EXPECT_EQ(achievements.unlockWithPlayCount(1), -1);
}
