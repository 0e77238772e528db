#include "sim/GameLoop.h"

#include "sim/SimPlayer.h"

namespace {

// A game of 16 cells ends long before this; the bound only guards against a rule fault.
constexpr long long kMaxFramesPerGame = 1'000'000;

} // namespace

void GameLoop::play(BlockPuzzleManager& board, SimPlayer& player, SimSummary& summary) const {
    bool continued = false;
    for (long long frame = 0; frame < kMaxFramesPerGame; ++frame) {
        update(kFrameSeconds);
        if (ended()) {
            if (continued || !board.canShuffle()) {
                return;
            }
            continued = true;
            ++summary.continues;
            shuffle();
            continue;
        }
        if (busy()) {
            continue;
        }
        if (!board.canMovePuzzle()) {
            return;
        }
        move(player.choose(board));
        ++summary.moves;
    }
}
