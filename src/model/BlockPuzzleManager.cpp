/*
 * Runs the rules of a sliding merge puzzle: pieces slide to an edge, equal pairs merge into the
 * next level, and new pieces fill random empty cells. The board is held twice, as piece objects in
 * cells_ and as plain numbers in levels_ (0 for empty), and every change has to keep both in step.
 * A view is optional; when present it is told about each change and its animation blocks further
 * moves. A turn runs from move() to movePieceDoneCallback(), which adds a piece, and on to
 * putPieceDoneCallback(), which ends the game if nothing can move. Status changes go through
 * setGameStatus(), which informs the owner's callback.
 */
#include "model/BlockPuzzleManager.h"

#include "model/GameRandom.h"

#include "engine/core/Log.h"
#include "storage/DataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

using namespace GameConstant;

namespace {

constexpr int kSpawnLevelOneMaxDraw = 75; // draws 0..75 of 0..99 give level 1

int cellIndex(int row, int column) {
    return row * BOARD_SIZE + column;
}

// Cell `position` (0 = at the destination edge) of line `line` for a swipe in `direction`. Target k
// of a line is the cell at position k, so this also gives the targets.
constexpr int lineCellOf(MoveDirection direction, int line, int position) {
    const int last = BOARD_SIZE - 1;
    switch (direction) {
    case UP:
        return position * BOARD_SIZE + last - line;
    case DOWN:
        return (last - position) * BOARD_SIZE + last - line;
    case LEFT:
        return line * BOARD_SIZE + position;
    case RIGHT:
        return line * BOARD_SIZE + last - position;
    }
    return line * BOARD_SIZE + position;
}

using LineCells = std::array<std::array<std::array<int, BOARD_SIZE>, BOARD_SIZE>, RIGHT + 1>;

// Moves are checked many times a frame, so the cell order of every line is worked out once.
constexpr LineCells makeLineCells() {
    LineCells cells{};
    for (const MoveDirection direction : {UP, DOWN, LEFT, RIGHT}) {
        for (int line = 0; line < BOARD_SIZE; ++line) {
            for (int position = 0; position < BOARD_SIZE; ++position) {
                cells[direction][line][position] = lineCellOf(direction, line, position);
            }
        }
    }
    return cells;
}

constexpr LineCells kLineCells = makeLineCells();

int lineCell(MoveDirection direction, int line, int position) {
    return kLineCells[direction][line][position];
}

// A line moves when a piece has an empty cell nearer the edge, or two neighbouring pieces (gaps
// skipped) are equal and merge.
bool levelsAllowMove(const BlockPuzzleManager::LevelGrid& levels, MoveDirection direction) {
    // Works on levels alone and changes nothing. Read from the edge, 2,0,1 can move because of the
    // gap and 1,2,2 because of the pair, while 2,1,2 cannot. The starting value 0 of previous
    // never matches, since empty cells are skipped before the comparison.
    for (const auto& line : kLineCells[direction]) {
        int previous = 0;
        bool gap = false;
        for (const int index : line) {
            const int level = levels[index];
            if (level == 0) {
                gap = true;
                continue;
            }
            if (gap || level == previous) {
                return true;
            }
            previous = level;
        }
    }
    return false;
}

// The first component is the row and the second the column, so this is a board position and not a
// screen x and y.
engine::Vec2 cellPoint(int index) {
    const int row = index / BOARD_SIZE;
    const int column = index % BOARD_SIZE;
    return {static_cast<float>(row), static_cast<float>(column)};
}

// Groups of one piece, or of two equal pieces that merge, along one line from the edge outward.
struct LineGroup {
    int cells[2];
    int size;
};

// Group k ends up on the cell at position k. Within a pair, cells[0] is the piece nearer the edge.
int groupLine(const BlockPuzzleManager::LevelGrid& levels, MoveDirection direction, int line,
              std::array<LineGroup, BOARD_SIZE>& groups) {
    int groupCount = 0;
    for (int position = 0; position < BOARD_SIZE; ++position) {
        const int index = lineCell(direction, line, position);
        if (levels[index] == 0) {
            continue;
        }
        if (groupCount > 0) {
            LineGroup& open = groups[groupCount - 1];
            // A group that already has two pieces takes no third, so a piece merges at most once
            // per move: 1,1,1 becomes a pair and a single, and 1,1,1,1 becomes two pairs rather
            // than one piece two levels higher.
            if (open.size == 1 && levels[open.cells[0]] == levels[index]) {
                open.cells[1] = index;
                open.size = 2;
                continue;
            }
        }
        groups[groupCount++] = LineGroup{{index, -1}, 1};
    }
    return groupCount;
}

// A merge is worth 2 to the power of the new level: a score of 10 and a merge into level 3 give 10
// + 8 = 18.
int32_t addMergePoints(int32_t score, int mergedLevel) {
    // Double precision as the rules state; clamped so that an absurd test level cannot overflow.
    const double sum = std::floor(static_cast<double>(score) + std::ldexp(1.0, mergedLevel));
    return static_cast<int32_t>(std::min(sum, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

} // namespace

BlockPuzzleManager::BlockPuzzleManager() {
    resetData();
    loadData();
}

BlockPuzzleManager::~BlockPuzzleManager() {
    // A view left on screen would report to a board that is gone.
    viewListener_ = nullptr;
    releaseView();
}

BlockPuzzleView* BlockPuzzleManager::setup(engine::Node* parent, const engine::Vec2& position, int zOrder,
                                           StatusCallback callback) {
    // Must come before the new callback is stored, because resetData() clears the callback along
    // with the old view and board.
    resetData();
    statusCallback_ = std::move(callback);
    placement_ = BoardViewPlacement{parent, position, zOrder};
    if (viewFactory_) {
        view_ = viewFactory_(*this, placement_);
        if (view_) {
            view_->board_ = this;
            if (viewListener_) {
                viewListener_();
            }
        }
    }
    // The status was NONE after the reset, so this counts as a change and the new callback hears
    // of it, once the view is already attached.
    setGameStatus(READY);
    return view_;
}

BlockPuzzleView* BlockPuzzleManager::reset() {
    if (status_ == NONE) {
        return nullptr;
    }
    // Both values are copied before setup(), whose reset releases the view and clears the stored
    // callback. The view's own placement is preferred over the one recorded at set-up.
    const BoardViewPlacement placement = view_ ? view_->placement() : placement_;
    StatusCallback callback = statusCallback_;
    return setup(placement.parent, placement.position, placement.zOrder, std::move(callback));
}

void BlockPuzzleManager::releaseView() {
    // view_ is emptied before the view is detached, so a forgetView() or a second releaseView()
    // arriving during the removal finds nothing to do. The view's back pointer is cut for the same
    // reason, before removeFromParent().
    BlockPuzzleView* view = std::exchange(view_, nullptr);
    if (!view) {
        return;
    }
    view->board_ = nullptr;
    view->removeFromParent();
    if (viewListener_) {
        viewListener_();
    }
}

// For a view that goes away by itself: it is not detached here, only forgotten. The parent is
// dropped too, so that a later reset() does not pass on the old pointer. A view that has already
// been replaced must not clear its successor, hence the comparison.
void BlockPuzzleManager::forgetView(const BlockPuzzleView& view) {
    if (view_ != &view) {
        return;
    }
    view_ = nullptr;
    placement_.parent = nullptr;
    if (viewListener_) {
        viewListener_();
    }
}

void BlockPuzzleManager::resetData() {
    releaseView();
    // Cleared before the status changes, so the previous owner is not told about NONE.
    statusCallback_ = nullptr;
    setGameStatus(NONE);
    for (auto& cell : cells_) {
        cell.reset();
    }
    score_ = 0;
    maxLevel_ = 0;
    levels_ = {};
}

bool BlockPuzzleManager::getRandomEmptyPos(int& row, int& column) const {
    std::array<int, BOARD_CELL_COUNT> empty{};
    unsigned count = 0;
    for (int index = 0; index < BOARD_CELL_COUNT; ++index) {
        if (levels_[index] == 0) {
            empty[count++] = index;
        }
    }
    if (count == 0) {
        return false;
    }
    // One draw picks among the listed empty cells: with three of them, a draw of 7 gives 7 % 3 =
    // 1, the second. The count has been checked, so the division is never by zero.
    const int chosen = empty[static_cast<unsigned long>(GameRandom::next()) % count];
    row = chosen / BOARD_SIZE;
    column = chosen % BOARD_SIZE;
    return true;
}

bool BlockPuzzleManager::addPiece(int level) {
    int row = 0;
    int column = 0;
    if (!getRandomEmptyPos(row, column)) {
        return false;
    }
    // Reached only when there is room, so a full board leaves the maximum as it was. The listener
    // runs before the piece is on the board: it can see the new maximum but not yet the piece.
    if (maxLevel_ < level) {
        maxLevel_ = level;
        if (maxLevelListener_) {
            maxLevelListener_();
        }
    }
    cells_[cellIndex(row, column)] = std::make_unique<Piece>(row, column, level);
    levels_[cellIndex(row, column)] = level;
    if (view_) {
        view_->putPiece(row, column, level, false);
    }
    return true;
}

bool BlockPuzzleManager::addPiece() {
    const long draw = GameRandom::next() % 100;
    // 76 of the 100 possible draws give level 1 and the other 24 give level 2.
    return addPiece(draw <= kSpawnLevelOneMaxDraw ? 1 : 2);
}

bool BlockPuzzleManager::move(MoveDirection direction, bool checkOnly) {
    if (direction < UP || direction > RIGHT) {
        // A gesture classified as no direction (-1) must not slide the board some default way.
        engine::Log::warn("BlockPuzzleManager", "move in direction %d ignored", static_cast<int>(direction));
        return false;
    }
    if (isMovingPiece()) {
        return false;
    }
    // The check leaves board, score and status untouched. A real move sets MOVING first, even if
    // no line then turns out to move, and the return value tells whether one did.
    if (checkOnly) {
        return levelsAllowMove(levels_, direction);
    }
    setGameStatus(MOVING);
    return slideLines(direction);
}

bool BlockPuzzleManager::slideLines(MoveDirection direction) {
    for (auto& cell : cells_) {
        if (cell) {
            cell->resetMoveData();
        }
    }
    bool moved = false;
    for (int line = 0; line < BOARD_SIZE; ++line) {
        // The call stands left of the || on purpose: the other way round, the first line that
        // moved would keep the remaining lines from sliding.
        moved = slideLine(direction, line) || moved;
    }
    return moved;
}

// Predicts a swipe from a plain grid without touching the board. It shares groupLine() and
// addMergePoints() with slideLine(), so a rule changed there applies to both; the handling of the
// groups below has to be kept alike by hand.
BlockPuzzleManager::SlideOutcome BlockPuzzleManager::slideOutcome(const LevelGrid& levels, MoveDirection direction,
                                                                  int32_t score) {
    SlideOutcome outcome{false, score, 0};
    if (direction < UP || direction > RIGHT) {
        return outcome;
    }
    outcome.pieces = static_cast<int>(std::count_if(levels.begin(), levels.end(), [](int level) { return level > 0; }));
    for (int line = 0; line < BOARD_SIZE; ++line) {
        std::array<LineGroup, BOARD_SIZE> groups{};
        const int groupCount = groupLine(levels, direction, line, groups);
        for (int k = 0; k < groupCount; ++k) {
            const LineGroup& group = groups[k];
            if (group.size == 1) {
                // A single piece has moved if it is not already on the cell its group is bound
                // for.
                outcome.moved = outcome.moved || group.cells[0] != lineCell(direction, line, k);
                continue;
            }
            outcome.moved = true;
            outcome.score = addMergePoints(outcome.score, levels[group.cells[0]] + 1);
            --outcome.pieces;
        }
    }
    return outcome;
}

// Groups are settled from the edge outward. A group's target is never farther out than its own
// pieces, and earlier groups have left their cells by then, so no waiting piece is overwritten.
// From the edge, 1,1,2 becomes 2,2: the new 2 does not merge with the old one in the same move.
bool BlockPuzzleManager::slideLine(MoveDirection direction, int line) {
    std::array<LineGroup, BOARD_SIZE> groups{};
    const int groupCount = groupLine(levels_, direction, line, groups);
    bool moved = false;
    for (int k = 0; k < groupCount; ++k) {
        const LineGroup& group = groups[k];
        const int target = lineCell(direction, line, k);
        const int targetRow = target / BOARD_SIZE;
        const int targetColumn = target % BOARD_SIZE;
        if (group.size == 1) {
            const int from = group.cells[0];
            if (from == target) {
                continue;
            }
            moved = true;
            // The view is told the old and new cells before the board changes, here and for
            // merges.
            if (view_) {
                view_->movePiece(from / BOARD_SIZE, from % BOARD_SIZE, targetRow, targetColumn);
            }
            cells_[target] = std::move(cells_[from]);
            cells_[target]->setCurrPosIndex(cellPoint(target));
            levels_[target] = std::exchange(levels_[from], 0);
            continue;
        }
        moved = true;
        const int first = group.cells[0];
        const int second = group.cells[1];
        // Read now, because the piece and its level are overwritten below.
        const int mergedLevel = levels_[first] + 1;
        if (view_) {
            view_->combinePiece(first / BOARD_SIZE, first % BOARD_SIZE, second / BOARD_SIZE, second % BOARD_SIZE,
                                targetRow, targetColumn, direction);
        }
        // The first piece becomes the merged one: a merge costs no allocation.
        *cells_[first] = Piece(targetRow, targetColumn, mergedLevel);
        cells_[second].reset();
        // The first piece may already be on the target; moving a unique_ptr onto itself keeps its
        // piece. The second is always farther out than the target, so resetting it cannot remove
        // the result.
        cells_[target] = std::move(cells_[first]);
        levels_[first] = 0;
        levels_[second] = 0;
        // Written after both sources are zeroed: when the first cell is also the target, the other
        // order would erase the new level.
        levels_[target] = mergedLevel;
        maxLevel_ = std::max(maxLevel_, mergedLevel);
        score_ = addMergePoints(score_, mergedLevel);
    }
    return moved;
}

// Also false while the view is animating, so false does not by itself mean that the game is lost.
bool BlockPuzzleManager::canMovePuzzle() {
    return !isMovingPiece() && levelsCanMove(levels_);
}

bool BlockPuzzleManager::levelsCanMove(const LevelGrid& levels) {
    for (const MoveDirection direction : {UP, DOWN, LEFT, RIGHT}) {
        if (levelsAllowMove(levels, direction)) {
            return true;
        }
    }
    return false;
}

bool BlockPuzzleManager::canShuffle() const {
    const int count = getPieceCount();
    if (count == 0) {
        return false;
    }
    if (count < BOARD_CELL_COUNT) {
        return true; // any piece can slide into an empty cell somewhere
    }
    // On a full board only a merge can free a cell, so two equal levels are needed. Sorting puts
    // equals side by side: 3,1,3 becomes 1,3,3 and the pair is found.
    std::vector<int> levels = getPieceLevelList();
    std::sort(levels.begin(), levels.end());
    return std::adjacent_find(levels.begin(), levels.end()) != levels.end();
}

bool BlockPuzzleManager::shuffle() {
    // This is also what lets the loop below finish: it guarantees that some arrangement allows a
    // move.
    if (!canShuffle()) {
        return false;
    }
    // newCells[j] is the cell that the content of cell j goes to. It starts as the identity, and
    // each further attempt mixes the previous order again.
    std::array<int, BOARD_CELL_COUNT> newCells{};
    std::iota(newCells.begin(), newCells.end(), 0);
    std::array<std::unique_ptr<Piece>, BOARD_CELL_COUNT> placed;
    for (;;) {
        for (int i = 1; i < BOARD_CELL_COUNT; ++i) {
            // Drawing j from 0 to i, with i itself included, lets an entry stay where it is and
            // gives every order a chance.
            const int j = static_cast<int>(GameRandom::next() % (i + 1));
            std::swap(newCells[i], newCells[j]);
        }
        for (int j = 0; j < BOARD_CELL_COUNT; ++j) {
            placed[newCells[j]] = std::move(cells_[j]);
        }
        cells_.swap(placed);
        // Reads the pieces afresh, because levels_ still describes the old arrangement until one
        // is accepted.
        if (levelsCanMove(readLevels())) {
            break;
        }
        // Undoes the attempt with the same mapping before it is mixed again: if newCells[0] is 5,
        // the piece that went from 0 to 5 is fetched back from 5.
        cells_.swap(placed);
        for (int j = 0; j < BOARD_CELL_COUNT; ++j) {
            cells_[j] = std::move(placed[newCells[j]]);
        }
    }
    for (int index = 0; index < BOARD_CELL_COUNT; ++index) {
        if (cells_[index]) {
            cells_[index]->setCurrPosIndex(cellPoint(index));
        }
    }
    levels_ = readLevels();
    if (view_) {
        view_->shuffle(newCells);
    }
    return true;
}

void BlockPuzzleManager::movePieceDoneCallback() {
    // What the listeners save for the settled move (a new level, the kept board) is one write.
    const DataManager::Batch oneWrite;
    setGameStatus(MOVE_DONE);
    // If a piece was added, the end check is left to a later putPieceDoneCallback(). On a full
    // board no piece is put, so the check runs at once.
    if (!addPiece()) {
        putPieceDoneCallback();
    }
    // Comes last, so that the listener sees the board with the new piece and the resulting status.
    if (settledListener_) {
        settledListener_();
    }
}

// To be called when the pieces are at rest. During an animation canMovePuzzle() is false whatever
// the board holds, and the game would be set to END.
void BlockPuzzleManager::putPieceDoneCallback() {
    if (!canMovePuzzle()) {
        setGameStatus(END);
    }
}

void BlockPuzzleManager::update(float dt) {
    if (view_) {
        view_->update(dt);
    }
}

bool BlockPuzzleManager::isMovingPiece() const {
    // Without a view nothing is ever in motion, so moves are accepted immediately.
    return view_ && view_->isMovingPiece();
}

int BlockPuzzleManager::getPieceCount() const {
    return static_cast<int>(
        std::count_if(cells_.begin(), cells_.end(), [](const auto& cell) { return cell != nullptr; }));
}

// Levels come in cell order with duplicates kept and empty cells left out, so the size equals
// getPieceCount().
std::vector<int> BlockPuzzleManager::getPieceLevelList() const {
    std::vector<int> levels;
    levels.reserve(BOARD_CELL_COUNT);
    for (const auto& cell : cells_) {
        if (cell) {
            levels.push_back(cell->getNumLevel());
        }
    }
    return levels;
}

void BlockPuzzleManager::setGameStatus(GameStatus status) {
    if (status == status_) {
        return;
    }
    // Stored before the callback runs, so that code reading the status from there gets the new
    // one. Setting the same status again is not reported.
    status_ = status;
    if (statusCallback_) {
        statusCallback_(status);
    }
}

// Replaces the whole board, both copies together, and computes the maximum anew. Levels of 0 or
// below mean empty. Neither the view nor the score is touched, so restore() takes care of them.
void BlockPuzzleManager::placeLevels(const LevelGrid& levels) {
    maxLevel_ = 0;
    for (int index = 0; index < BOARD_CELL_COUNT; ++index) {
        if (levels[index] > 0) {
            const Piece piece(index / BOARD_SIZE, index % BOARD_SIZE, levels[index]);
            // A piece already there is reused: a player trying each direction places boards all the time.
            if (cells_[index]) {
                *cells_[index] = piece;
            } else {
                cells_[index] = std::make_unique<Piece>(piece);
            }
            maxLevel_ = std::max(maxLevel_, levels[index]);
            levels_[index] = levels[index];
        } else {
            cells_[index].reset();
            levels_[index] = 0;
        }
    }
}

void BlockPuzzleManager::restore(const LevelGrid& levels, int score, int maxLevel) {
    placeLevels(levels);
    score_ = std::max(0, score);
    // The saved maximum may exceed what is on the board but not fall below it: with a highest
    // piece of 5, a saved 7 gives 7 and a saved 3 gives 5.
    maxLevel_ = std::max(maxLevel_, maxLevel);
    bool put = false;
    for (int index = 0; index < BOARD_CELL_COUNT; ++index) {
        if (view_ && cells_[index]) {
            view_->putPiece(index / BOARD_SIZE, index % BOARD_SIZE, cells_[index]->getNumLevel(), false);
            put = true;
        }
    }
    // With no view or an empty grid no piece was handed over, so the end check is made here.
    if (!put) {
        putPieceDoneCallback();
    }
}

// Derives the numbers from the pieces themselves, which shuffle() needs while cells_ has changed
// and levels_ has not.
BlockPuzzleManager::LevelGrid BlockPuzzleManager::readLevels() const {
    LevelGrid levels{};
    for (int index = 0; index < BOARD_CELL_COUNT; ++index) {
        levels[index] = cells_[index] ? cells_[index]->getNumLevel() : 0;
    }
    return levels;
}
