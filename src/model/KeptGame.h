#pragma once

#include "model/GameConstant.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class PieceManager;

// A game in progress as it is kept between runs of the app: what a player who comes back after the
// system killed the app needs to go on where they were. One line of text:
//
//   VERSION | 16 cell levels (0 = empty) | score | board max level | continue used (0/1)
//     | box | cloth | 11 recipe foods | stage | toppings as index:row:column, comma separated
//
//   1|1,0,2,0,...|12|3|0|0|0|0,3,6,...|0|
struct KeptGame {
    static constexpr int VERSION = 1;
    // Spawns are level 1 or 2, so sixteen cells can reach level 17 and no higher.
    static constexpr int MAX_BOARD_LEVEL = 17;

    enum class Stage : int {
        PLAYING = 0,  // swiping, or the continue offer
        TOPPING = 1,  // decorating the finished box
        FINISHED = 2, // the game is counted and paid; the result page comes next
    };

    struct Topping {
        int index = 0;
        int row = 0;
        int column = 0;
        bool operator==(const Topping& other) const {
            return index == other.index && row == other.row && column == other.column;
        }
    };

    std::array<int, GameConstant::BOARD_CELL_COUNT> cells{};
    int score = 0;
    int maxLevel = 0;
    bool continueUsed = false;
    int box = 0;
    int cloth = 0;
    std::array<int, GameConstant::RECIPE_LEVEL_COUNT> recipe{};
    Stage stage = Stage::PLAYING;
    std::vector<Topping> toppings;

    std::string encode() const;
    // Null, with the reason in `problem`, for a text that is not a whole record of this version or
    // holds a game that cannot be: no piece, levels outside 1-17, a score below 0, a max level below
    // a piece on the board, a box, cloth, stage or topping out of range.
    static std::optional<KeptGame> decode(const std::string& text, std::string& problem);
    // Whether every recipe entry names a food of its level in this catalogue; else the reason.
    bool fitsCatalogue(const PieceManager& pieces, std::string& problem) const;

    bool operator==(const KeptGame& other) const;
};
