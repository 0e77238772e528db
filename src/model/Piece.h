#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>

// One food on the board. Cells are stored as points with x = row and y = column. The merged flag and
// the next cell are carried for the record's callers and reset at every move; the board's rules read
// only the level and the current cell.
class Piece {
public:
    Piece(int row, int column, int level);

    int getNumLevel() const { return level_; }

    bool isMerged() const { return merged_; }
    void setMerged(bool merged) { merged_ = merged; }

    const engine::Vec2& getCurrPosIndex() const { return currentCell_; }
    void setCurrPosIndex(const engine::Vec2& cell) { currentCell_ = cell; }

    const engine::Vec2& getNextPosIndex() const { return nextCell_; }
    void setNextPosIndex(const engine::Vec2& cell) { nextCell_ = cell; }

    // Called at the start of every move: next := current, merged := false.
    void resetMoveData();

private:
    int32_t level_;
    engine::Vec2 currentCell_;
    bool merged_ = false;
    engine::Vec2 nextCell_;
};
