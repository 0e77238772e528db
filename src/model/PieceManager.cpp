/*
 * Builds the food catalogue from the game data, lays the saved purchases and recipe over it, and
 * answers from memory which food a board level shows. Level lookups go through the recipe to a
 * catalogue index and from there to the record, and bad input ends in a neighbouring level or an
 * empty record. Changes are checked against the catalogue, kept in memory and written to the store
 * in the same call. The catalogue has to be filled before the saved state is read, because stored
 * selections are checked against it.
 */
#include "model/PieceManager.h"

#include "model/GameDataFile.h"
#include "model/GameRandom.h"

#include "engine/core/Log.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"

#include <algorithm>
#include <string>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "PieceManager";

// Slots count from 0 and levels from 1, so the food for level 3 is stored under the key ending in
// 2.
std::string selectKey(int slot) {
    return "KEY_GAME_SELECT_PIECE_" + std::to_string(slot);
}

// One shared record that lives until the program ends, so callers may keep the pointer. Its level
// 0 matches no recipe level, and its empty kind list adds nothing to a kind count.
const PieceData& emptyPiece() {
    static const PieceData piece(0, "", "", 0, 0, {}, 0);
    return piece;
}

} // namespace

PieceManager::PieceManager() : PieceManager(GameDataFile::load()) {}

PieceManager::PieceManager(const GameDataFile& data) {
    // The default recipe shows food 0 for level 1, up to food 10 for level 11.
    for (int slot = 0; slot < RECIPE_LEVEL_COUNT; ++slot) {
        selected_[slot] = slot;
    }
    // The order matters: this call creates the records and marks the free foods as owned,
    // loadData() reads the save over both, and levelHasChoice() then needs the final owned flags.
    loadDataFromJson(data);
    loadData();
    haveBoughtPiece_ = levelHasChoice();
}

const PieceData* PieceManager::getPieceData(int index) const {
    if (!isValidIndex(index)) {
        engine::Log::warn(kTag, "no food %d", index);
        return &emptyPiece();
    }
    return pieces_[index].get();
}

int PieceManager::getCurrPieceIndex(int level) const {
    // Level 14 clamps to 11 and reads slot 10; level 0 clamps to 1 and reads slot 0.
    return selected_[std::clamp(level, 1, RECIPE_LEVEL_COUNT) - 1];
}

const PieceData* PieceManager::getPieceDataByLevel(int level) const {
    return getPieceData(getCurrPieceIndex(level));
}

bool PieceManager::hasBoughtPiece(int index) const {
    return bought_.has(index);
}

int PieceManager::buy(int index) {
    if (!isValidIndex(index)) {
        engine::Log::warn(kTag, "cannot buy food %d", index);
        return 0;
    }
    // Neither the balance nor earlier ownership is checked here; buying an owned food again still
    // returns its price.
    bought_.buy(index);
    // Set, not recounted: a food bought for a level that had no free food still offers the random recipe.
    haveBoughtPiece_ = true;
    return pieces_[index]->getPrice();
}

void PieceManager::setSelectedPiece(int index, int level) {
    // A food of another level would show for this session only: the next launch refuses it.
    if (!isValidIndex(index) || level < 1 || level > RECIPE_LEVEL_COUNT || pieces_[index]->getLevel() != level) {
        engine::Log::warn(kTag, "cannot show food %d for level %d", index, level);
        return;
    }
    selected_[level - 1] = index;
    DataManager::getInstance().saveData(selectKey(level - 1), index, true);
}

std::vector<int> PieceManager::getPieceIndexList(int level, bool ownedOnly) const {
    std::vector<int> indices;
    for (int index = 0; index < PIECE_DATA_COUNT; ++index) {
        // Reads every record, so it must not run before loadDataFromJson() has filled the
        // catalogue.
        if (pieces_[index]->getLevel() == level && (!ownedOnly || bought_.has(index))) {
            indices.push_back(index);
        }
    }
    return indices;
}

void PieceManager::shuffleSelectedPiece() {
    // One write for the whole draw, not one per level.
    const DataManager::Batch oneWrite;
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        const std::vector<int> owned = getPieceIndexList(level, true);
        // With one owned food or none there is nothing to draw, and the level keeps its current
        // selection.
        if (owned.size() >= 2) {
            // The unsigned cast keeps the remainder within the list even for a negative draw.
            setSelectedPiece(owned[static_cast<unsigned long>(GameRandom::next()) % owned.size()], level);
        }
    }
}

void PieceManager::getPieceTypeCountArray(const std::vector<int>& boardLevels, KindCounts& counts) const {
    // Counts add to what the caller passes in, and repeated levels count again: two level-3 pieces
    // whose food has kind 1 raise counts[1] by 2.
    for (const int level : boardLevels) {
        for (const PieceType kind : getPieceDataByLevel(level)->getPieceTypeList()) {
            // Kinds come unchecked from the data file, so this test keeps the index inside the
            // array.
            if (kind >= 0 && kind < PIECE_TYPE_COUNT) {
                ++counts[kind];
            }
        }
    }
}

void PieceManager::loadDataFromJson(const GameDataFile& data) {
    const std::vector<GameDataFile::Entry> entries = data.pieces();
    const LocaleManager& texts = LocaleManager::getInstance();
    for (int j = 0; j < PIECE_DATA_COUNT; ++j) {
        // The position in the list is the catalogue index used everywhere here, so the list must
        // hold at least PIECE_DATA_COUNT entries.
        const GameDataFile::Entry& e = entries[j];
        const std::vector<int>& kindNumbers = e.list(GameDataFile::PIECE_KINDS);
        std::vector<PieceType> kinds;
        for (const int kind : kindNumbers) {
            kinds.push_back(static_cast<PieceType>(kind));
        }
        const int price = e.integer(GameDataFile::PIECE_PRICE);
        pieces_[j] = std::make_unique<PieceData>(
            e.integer(GameDataFile::PIECE_INDEX), texts.getString("PIECE_INFORM", std::vector<int>{j, 0}),
            texts.getString("PIECE_INFORM", std::vector<int>{j, 1}), e.integer(GameDataFile::PIECE_LEVEL),
            e.integer(GameDataFile::PIECE_IMAGE_COUNT), std::move(kinds), price);
        bought_.setFree(j, price == 0);
    }
}

void PieceManager::loadData() {
    DataManager& store = DataManager::getInstance();
    bought_.load();
    for (int slot = 0; slot < RECIPE_LEVEL_COUNT; ++slot) {
        const int stored = store.loadData(selectKey(slot), selected_[slot], true);
        // A tampered or undecryptable selection would index past the catalogue, or name a food that
        // no food select page lists for this level.
        if (isValidIndex(stored) && pieces_[stored]->getLevel() == slot + 1) {
            selected_[slot] = stored;
        } else {
            engine::Log::warn(kTag, "stored food %d does not fit level %d; the default is shown", stored, slot + 1);
            // The default is set in memory only; the stored value stays as it is until
            // setSelectedPiece() writes this slot.
            selected_[slot] = slot;
        }
    }
}

bool PieceManager::levelHasChoice() const {
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        if (getPieceIndexList(level, true).size() >= 2) {
            return true;
        }
    }
    return false;
}
