#pragma once

#include "model/GameConstant.h"

#include "engine/core/Vec2.h"

#include <array>

class BlockPuzzleManager;

namespace engine {
class Node;
}

// Where a board view stands in the scene graph; the board keeps it so that reset() can rebuild the
// view in the same place.
struct BoardViewPlacement {
    engine::Node* parent = nullptr;
    engine::Vec2 position;
    int zOrder = 0;
};

// What the merge board asks of whatever shows it. The view only animates what it is told and reports
// back through BlockPuzzleManager::movePieceDoneCallback / putPieceDoneCallback from its own update,
// never from inside one of these calls.
//
// The scene graph, not the board, owns a view node, and a scene can go with the view still in it. So
// the view tells the board when it leaves: a view dying under the board is forgotten at once, and a node
// view calls releaseFromBoard() from its clean-up so that nothing drives a node that left the scene.
class BlockPuzzleView {
public:
    virtual ~BlockPuzzleView();

    // A new piece appeared; when every running put animation has ended, call putPieceDoneCallback once.
    // The board always passes fromMerge false; the view's own merge puts the merged piece with true.
    virtual void putPiece(int row, int column, int level, bool fromMerge) = 0;

    // A piece slides without merging; when every move animation has ended, call movePieceDoneCallback once.
    virtual void movePiece(int fromRow, int fromColumn, int toRow, int toColumn) = 0;

    // Two pieces merge on (toRow, toColumn); piece 1 is the one nearer the destination edge.
    // Counts as a move animation.
    virtual void combinePiece(int row1, int column1, int row2, int column2, int toRow, int toColumn,
                              GameConstant::MoveDirection direction) = 0;

    // Entry j is the new cell index (row * 4 + column) of the piece that stood in cell j.
    // Counts as a move animation.
    virtual void shuffle(const std::array<int, GameConstant::BOARD_CELL_COUNT>& newCells) = 0;

    // True while any animation started by the calls above runs.
    virtual bool isMovingPiece() const = 0;

    virtual void update(float dt) = 0;

    virtual BoardViewPlacement placement() const = 0;

    // Takes the view out of the scene graph; the board has forgotten it already.
    virtual void removeFromParent() = 0;

protected:
    // The board stops calling the view and builds no view in its place until the next setup.
    void releaseFromBoard();

private:
    friend class BlockPuzzleManager;
    // The board that drives this view, null once either has let the other go.
    BlockPuzzleManager* board_ = nullptr;
};
