#pragma once

#include "model/BlockPuzzleView.h"

class BlockPuzzleManager;

// A board view without pictures: every animation it is told about ends on its next update, which
// reports back to the board as the real view does (one done-callback per update, never from inside
// a view call).
class SettlingView : public BlockPuzzleView {
public:
    explicit SettlingView(BlockPuzzleManager& board) : board_(board) {}

    void putPiece(int, int, int, bool) override { putPending_ = true; }
    void movePiece(int, int, int, int) override { movePending_ = true; }
    void combinePiece(int, int, int, int, int, int, GameConstant::MoveDirection) override { movePending_ = true; }
    void shuffle(const std::array<int, GameConstant::BOARD_CELL_COUNT>&) override { movePending_ = true; }
    bool isMovingPiece() const override { return movePending_ || putPending_; }
    void update(float dt) override;
    BoardViewPlacement placement() const override { return {}; }
    void removeFromParent() override;

private:
    BlockPuzzleManager& board_;
    bool movePending_ = false;
    bool putPending_ = false;
};
