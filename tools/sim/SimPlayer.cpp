#include "sim/SimPlayer.h"

#include <array>
#include <iterator>

using namespace GameConstant;

namespace {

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
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    return movable[pick(random_)];
}

MoveDirection SimPlayer::chooseGreedy(BlockPuzzleManager& board) {
    MoveDirection best = UP;
    int bestPoints = -1;
    int bestEmpty = -1;
    for (const MoveDirection direction : kDirections) {
        scratch_.placeLevels(board.getLevelGrid());
        const int before = scratch_.getScore();
        if (!scratch_.move(direction, false)) {
            continue;
        }
        const int points = scratch_.getScore() - before;
        const int empty = BOARD_CELL_COUNT - scratch_.getPieceCount();
        if (points > bestPoints || (points == bestPoints && empty > bestEmpty)) {
            best = direction;
            bestPoints = points;
            bestEmpty = empty;
        }
    }
    return best;
}
