/*
 * Starts a piece at rest: its next cell copies its current one.
 */
#include "model/Piece.h"

Piece::Piece(int row, int column, int level)
    : level_(level), currentCell_(static_cast<float>(row), static_cast<float>(column)), nextCell_(currentCell_) {}

void Piece::resetMoveData() {
    nextCell_ = currentCell_;
    merged_ = false;
}
