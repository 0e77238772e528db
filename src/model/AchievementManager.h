#pragma once

#include "model/Achievement.h"
#include "model/GameConstant.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class GameDataFile;

// The 11 achievements: their records, the unlock rules evaluated at the end of every game, and their
// states, saved as one text. States only move forward: locked, unlocked, received.
class AchievementManager {
public:
    using KindCounts = std::array<int, GameConstant::PIECE_TYPE_COUNT>;

    // Reads the game-data file itself.
    AchievementManager();
    // From a game-data file already read, so that one load serves every catalogue.
    explicit AchievementManager(const GameDataFile& data);

    // Never null: an index outside 0-10 gets an empty, locked achievement.
    const Achievement* getAchievement(int index) const;
    int getUnlockedAchievementCount() const;
    bool canReceiveReward() const;

    // Marks the achievement received and returns its reward; 0 when it was received before or the
    // index is outside 0-10. It does not check the unlock (the achievement page does).
    int receiveReward(int index);

    // Unlocks the first locked PLAY_COUNT achievement whose value equals the count; its index, or -1.
    int unlockWithPlayCount(int count);
    // Unlocks every lunch-box achievement the finished box earns; their indices, ascending.
    std::vector<int> unlockWithBento(int lunchBox, int lunchMat, const KindCounts& counts, int pieceCount);

    struct SavedState {
        int index;
        bool received;
        bool unlocked;
    };
    // The states saved as "index,received,unlocked" joined by ';' (1 means yes). Entries with an
    // index outside 0-10 or fewer than three numbers are skipped; numbers after the third are
    // ignored. A text whose first entry is empty holds no states.
    static std::vector<SavedState> readSavedStates(const std::string& text);

    void saveData() const;
    void loadData();
    void loadDataFromJson(const GameDataFile& data);

private:
    std::array<std::unique_ptr<Achievement>, GameConstant::ACHIEVEMENT_COUNT> achievements_;
};
