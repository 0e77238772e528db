#include "sim/SettlingView.h"

#include "model/BlockPuzzleManager.h"

void SettlingView::update(float) {
    // Flags are cleared before the callback: the board asks isMovingPiece() from inside it.
    if (movePending_) {
        movePending_ = false;
        board_.movePieceDoneCallback();
    } else if (putPending_) {
        putPending_ = false;
        board_.putPieceDoneCallback();
    }
}

void SettlingView::removeFromParent() {
    movePending_ = false;
    putPending_ = false;
}
