/*
 * Picks a swipe by trying the four directions on the current grid, either drawing among those that
 * move or ranking them by points and then by empty cells.
 */
#include "sim/SimPlayer.h"

#include <array>
#include <iterator>

using namespace GameConstant;

namespace {

// The order matters: on a full tie the greedy choice keeps the earlier direction.
constexpr MoveDirection kDirections[] = {UP, DOWN, LEFT, RIGHT};

} // namespace

MoveDirection SimPlayer::choose(BlockPuzzleManager& board) {
    return policy_ == SimPolicy::Greedy ? chooseGreedy(board) : chooseRandom(board);
}

MoveDirection SimPlayer::chooseRandom(BlockPuzzleManager& board) {
    std::array<MoveDirection, std::size(kDirections)> movable{};
    size_t count = 0;
    for (const MoveDirection direction : kDirections) {
        if (board.move(direction, true)) {
            movable[count++] = direction;
        }
    }
    // Needs at least one movable direction, since count - 1 would wrap around at zero.
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    return movable[pick(random_)];
}

MoveDirection SimPlayer::chooseGreedy(const BlockPuzzleManager& board) {
    MoveDirection best = UP;
    // Starting below zero lets a move that earns nothing still be chosen.
    int bestPoints = -1;
    int bestEmpty = -1;
    for (const MoveDirection direction : kDirections) {
        const BlockPuzzleManager::SlideOutcome outcome =
            BlockPuzzleManager::slideOutcome(board.getLevelGrid(), direction, triedScore_);
        if (!outcome.moved) {
            continue;
        }
        const int points = outcome.score - triedScore_;
        triedScore_ = outcome.score;
        const int empty = BOARD_CELL_COUNT - outcome.pieces;
        // With 8 points and 5 empty cells against 8 and 6, the second wins; 12 points and 2 empty
        // beats both.
        if (points > bestPoints || (points == bestPoints && empty > bestEmpty)) {
            best = direction;
            bestPoints = points;
            bestEmpty = empty;
        }
    }
    return best;
}
