#pragma once

#include <cstdint>

// The vocabulary every module shares. The numbers are binding: some are written in the game-data
// file and all of them cross callbacks between modules.
namespace GameConstant {

// Board cells are (row, column); row 0 is the top row, column 0 the left column.
enum MoveDirection : int {
    UP = 0,    // toward row 0
    DOWN = 1,  // toward row 3
    LEFT = 2,  // toward column 0
    RIGHT = 3, // toward column 3
};

enum GameStatus : int {
    NONE = 0,
    READY = 1,
    MOVE_DONE = 2,
    MOVING = 3,
    END = 4,
};

enum ItemType : int {
    LUNCH_BOX = 0,
    LUNCH_MAT = 1,
    PIECE = 2,
    TOPPING = 3,
};

// Food kinds; a food may carry several kinds or none.
enum PieceType : int {
    PIECE_TYPE_0 = 0,
    PIECE_TYPE_1 = 1,
    PIECE_TYPE_2 = 2,
    PIECE_TYPE_3 = 3,
    PIECE_TYPE_4 = 4,
    PIECE_TYPE_5 = 5,
    PIECE_TYPE_6 = 6,
};

enum NoticeType : int {
    NEW_FOOD = 0,    // value: the food's catalogue index
    ACHIEVEMENT = 1, // value: the achievement index
    SAVE_FAILED = 2, // value unused: progress cannot be written (a full or read-only folder)
};

// Only PLAY_COUNT carries a rule; other values read from the data file are kept as they are.
enum AchievementType : int {
    PLAY_COUNT = 3,
};

constexpr int BOARD_SIZE = 4; // rows and columns
constexpr int BOARD_CELL_COUNT = BOARD_SIZE * BOARD_SIZE;
constexpr int PIECE_DATA_COUNT = 33;
constexpr int RECIPE_LEVEL_COUNT = 11; // a piece above level 11 shows the level-11 food
constexpr int PIECE_TYPE_COUNT = 7;
constexpr int LUNCH_BOX_COUNT = 4;
constexpr int LUNCH_MAT_COUNT = 7;
constexpr int TOPPING_COUNT = 7;
constexpr int TOPPING_MAX_COPIES = 2; // copies of one topping on a box
constexpr int ACHIEVEMENT_COUNT = 11;

} // namespace GameConstant

// Prices in points; 0 means owned from the start and not for sale.
inline constexpr int32_t GAME_LUNCH_BOX_PRICE_ARRAY[GameConstant::LUNCH_BOX_COUNT] = {0, 1000, 2000, 3000};
inline constexpr int32_t GAME_LUNCH_MAT_PRICE_ARRAY[GameConstant::LUNCH_MAT_COUNT] = {0, 500, 500, 500, 500, 500, 500};
