#pragma once

#include "model/GameConstant.h"
#include "model/PieceData.h"
#include "model/PurchaseFlags.h"

#include <array>
#include <memory>
#include <vector>

class GameDataFile;

// The food catalogue, which foods the player owns and the recipe: for each of the 11 piece levels,
// the food shown on the board. Every change is saved at once.
//
// Every record pointer it hands out is non-null: foods missing from the data file are placeholders,
// and an index outside 0-32 gets an empty record.
class PieceManager {
public:
    using KindCounts = std::array<int, GameConstant::PIECE_TYPE_COUNT>;

    // Reads the game-data file itself.
    PieceManager();
    // From a game-data file already read, so that one load serves every catalogue.
    explicit PieceManager(const GameDataFile& data);

    const PieceData* getPieceData(int index) const;
    // The catalogue index the recipe shows for a board level; levels above 11 show the level-11 food
    // and levels below 1 the level-1 food.
    int getCurrPieceIndex(int level) const;
    const PieceData* getPieceDataByLevel(int level) const;

    bool hasBoughtPiece(int index) const;
    // True at start-up when some level has two owned foods, so that there is a recipe to choose, and
    // from any purchase on.
    bool haveBoughtPiece() const { return haveBoughtPiece_; }

    // Records the purchase and returns the price; 0 and nothing saved for an index outside 0-32.
    int buy(int index);
    // Ignored for a level outside 1-11, an index outside 0-32 or a food of another level.
    void setSelectedPiece(int index, int level);
    // Catalogue indices of the foods of a level, ascending.
    std::vector<int> getPieceIndexList(int level, bool ownedOnly) const;
    // Draws the food of every level that has a choice among the owned foods.
    void shuffleSelectedPiece();

    // Adds 1 to counts[k] for every kind k of the food each board level shows. Kinds outside 0-6
    // are not counted.
    void getPieceTypeCountArray(const std::vector<int>& boardLevels, KindCounts& counts) const;

    void loadDataFromJson(const GameDataFile& data);
    void loadData();
    void saveData() {}

private:
    bool isValidIndex(int index) const { return index >= 0 && index < GameConstant::PIECE_DATA_COUNT; }
    bool levelHasChoice() const;

    std::array<std::unique_ptr<PieceData>, GameConstant::PIECE_DATA_COUNT> pieces_;
    PurchaseFlags bought_{"KEY_GAME_HAS_BOUGHT_PIECE_", GameConstant::PIECE_DATA_COUNT};
    std::array<int, GameConstant::RECIPE_LEVEL_COUNT> selected_{};
    bool haveBoughtPiece_ = false;
};
