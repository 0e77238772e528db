/*
 * Builds the achievement records from the game-data file and the localized texts, then lays the
 * player's saved states over them. The unlock methods set flags on the entries of one array, and
 * receiveReward() marks an entry as collected. Each of these writes the whole list back as one
 * text as soon as something has changed. The array is filled during construction, so the methods
 * use its entries without a null check, and an index coming from a caller or from saved text is
 * checked before it reaches the array.
 */
#include "model/AchievementManager.h"

#include "model/GameDataFile.h"
#include "storage/DelimitedText.h"

#include "engine/core/Log.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"

#include <charconv>
#include <string>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "AchievementManager";
constexpr const char* kStatesKey = "KEY_ACHIEVEMENT_DATA";

// Created on the first call and shared by later ones. It is const, so no caller can unlock it, and
// with both flags false its canReceive() is false.
const Achievement& emptyAchievement() {
    static const Achievement achievement(std::make_unique<AchievementData>(0, 0, 0, "", "", AchievementType{}));
    return achievement;
}

// The leading whole numbers of a saved entry, up to the first part that is not one.
std::vector<int> readNumbers(const std::string& entry) {
    std::vector<int> numbers;
    for (const std::string& part : DelimitedText::getDelimitedStringList(entry, ",")) {
        int value = 0;
        const char* end = part.data() + part.size();
        const auto [stop, code] = std::from_chars(part.data(), end, value);
        // The whole part has to be a number: "1x" stops early and a value too large for int sets
        // an error code. Thus "3,1,x" yields 3 and 1, which readSavedStates() then rejects as too
        // short.
        if (part.empty() || code != std::errc() || stop != end) {
            break;
        }
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace

AchievementManager::AchievementManager() : AchievementManager(GameDataFile::load()) {}

AchievementManager::AchievementManager(const GameDataFile& data) {
    // The records come first: loadData() writes through the pointers that this call creates.
    loadDataFromJson(data);
    loadData();
}

const Achievement* AchievementManager::getAchievement(int index) const {
    if (index < 0 || index >= ACHIEVEMENT_COUNT) {
        engine::Log::warn(kTag, "no achievement %d", index);
        return &emptyAchievement();
    }
    return achievements_[index].get();
}

int AchievementManager::getUnlockedAchievementCount() const {
    int count = 0;
    for (const auto& achievement : achievements_) {
        count += achievement->isUnlocked();
    }
    return count;
}

bool AchievementManager::canReceiveReward() const {
    for (const auto& achievement : achievements_) {
        if (achievement->canReceive()) {
            return true;
        }
    }
    return false;
}

// The flag is saved before the reward is returned, so a second call yields 0. The coins are only
// returned; adding them to a balance is up to the caller.
int AchievementManager::receiveReward(int index) {
    if (index < 0 || index >= ACHIEVEMENT_COUNT || achievements_[index]->hasReceived()) {
        return 0;
    }
    achievements_[index]->setReceived(true);
    saveData();
    return achievements_[index]->getAchievementData()->getRewardCoin();
}

int AchievementManager::unlockWithPlayCount(int count) {
    for (int index = 0; index < ACHIEVEMENT_COUNT; ++index) {
        Achievement& achievement = *achievements_[index];
        const AchievementData& data = *achievement.getAchievementData();
        // The match is exact and ends the search. With a value of 10, a count of 10 unlocks it and
        // 11 does not; of two locked entries with the same value, one call unlocks the first.
        if (!achievement.isUnlocked() && data.getAchievementType() == PLAY_COUNT &&
            data.getAchievementValue() == count) {
            achievement.setUnlocked(true);
            saveData();
            return index;
        }
    }
    return -1;
}

std::vector<int> AchievementManager::unlockWithBento(int lunchBox, int lunchMat, const KindCounts& counts,
                                                     int pieceCount) {
    // The position of a rule is the index of the achievement it unlocks, so reordering the rules
    // would hand out the wrong ones. Several can hold at once: six pieces of kind 0 and five of
    // kind 6 earn 1 and 2, while rule 0 fails because 6 is more than 3.
    const bool earned[] = {
        counts[0] + counts[5] <= 3 && pieceCount == BOARD_CELL_COUNT,
        counts[6] >= 5,
        counts[0] >= 6,
        counts[2] >= 5 && lunchBox == 0 && lunchMat == 4,
        counts[1] >= 7,
        counts[3] >= 5 && lunchBox == 2,
        counts[4] >= 7,
    };
    std::vector<int> unlocked;
    for (int index = 0; index < static_cast<int>(std::size(earned)); ++index) {
        if (earned[index] && !achievements_[index]->isUnlocked()) {
            achievements_[index]->setUnlocked(true);
            unlocked.push_back(index);
        }
    }
    // One write covers all unlocks of this box, and a box that earns nothing new writes nothing.
    if (!unlocked.empty()) {
        saveData();
    }
    return unlocked;
}

void AchievementManager::saveData() const {
    std::string text;
    for (const auto& achievement : achievements_) {
        // The separator goes before every entry but the first, so the text neither starts nor ends
        // with ';'.
        text += (text.empty() ? "" : ";") + achievement->toString();
    }
    DataManager::getInstance().saveData(kStatesKey, text, true);
}

std::vector<AchievementManager::SavedState> AchievementManager::readSavedStates(const std::string& text) {
    std::vector<SavedState> states;
    const std::vector<std::string> entries = DelimitedText::getDelimitedStringList(text, ";");
    if (entries.empty() || entries.front().empty()) {
        return states;
    }
    for (const std::string& entry : entries) {
        const std::vector<int> numbers = readNumbers(entry);
        // The size is tested before the first number is read. The range test protects loadData(),
        // which uses the index unchecked.
        if (numbers.size() < 3 || numbers[0] < 0 || numbers[0] >= ACHIEVEMENT_COUNT) {
            if (!entry.empty()) {
                engine::Log::warn(kTag, "skipping saved achievement state \"%s\"", entry.c_str());
            }
            continue;
        }
        states.push_back({numbers[0], numbers[1] == 1, numbers[2] == 1});
    }
    return states;
}

void AchievementManager::loadData() {
    // States are applied in text order, so the last of two entries with the same index wins.
    // Achievements the text does not mention keep their present flags.
    for (const SavedState& state : readSavedStates(DataManager::getInstance().loadData(kStatesKey, "", true))) {
        achievements_[state.index]->setReceived(state.received);
        achievements_[state.index]->setUnlocked(state.unlocked);
    }
}

// Replaces all achievements with new, locked ones, so loadData() has to run afterwards to bring
// the saved states back. The list must hold at least ACHIEVEMENT_COUNT entries. Slot and texts
// follow the position j in the list, not the index stored in the record.
void AchievementManager::loadDataFromJson(const GameDataFile& data) {
    const std::vector<GameDataFile::Entry> entries = data.achievements();
    const LocaleManager& texts = LocaleManager::getInstance();
    for (int j = 0; j < ACHIEVEMENT_COUNT; ++j) {
        const GameDataFile::Entry& e = entries[j];
        achievements_[j] = std::make_unique<Achievement>(std::make_unique<AchievementData>(
            e.integer(GameDataFile::ACHIEVEMENT_INDEX), e.integer(GameDataFile::ACHIEVEMENT_VALUE),
            e.integer(GameDataFile::ACHIEVEMENT_REWARD), texts.getString("ACHIEVEMENT_INFORM", std::vector<int>{j, 0}),
            texts.getString("ACHIEVEMENT_INFORM", std::vector<int>{j, 1}),
            static_cast<AchievementType>(e.integer(GameDataFile::ACHIEVEMENT_TYPE))));
    }
}
