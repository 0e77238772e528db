/*
 * Cuts the link between a view and its board, once at most per binding.
 */
#include "model/BlockPuzzleView.h"

#include "model/BlockPuzzleManager.h"

#include <utility>

BlockPuzzleView::~BlockPuzzleView() {
    releaseFromBoard();
}

void BlockPuzzleView::releaseFromBoard() {
    if (BlockPuzzleManager* board = std::exchange(board_, nullptr)) {
        board->forgetView(*this);
    }
}
