#pragma once

#include "model/BlockPuzzleView.h"
#include "model/GameConstant.h"
#include "model/Piece.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The rule engine of one game: a 4 x 4 grid of pieces, the score, the highest level on this board
// and the board status. It decides everything and drives a view that only animates.
//
//          column 0   1   2   3
//   row 0  [ 0] [ 1] [ 2] [ 3]     cell index = row * 4 + column
//   row 1  [ 4] [ 5] [ 6] [ 7]
//   row 2  [ 8] [ 9] [10] [11]
//   row 3  [12] [13] [14] [15]
class BlockPuzzleManager {
public:
    using StatusCallback = std::function<void(GameConstant::GameStatus)>;
    // Creates the view bound to the board and puts it at the placement (a null parent: nowhere). The
    // view stays owned by the scene graph (or by whoever supplied it); the board keeps a plain pointer,
    // which the view clears when it goes (see BlockPuzzleView).
    using ViewFactory = std::function<BlockPuzzleView*(BlockPuzzleManager&, const BoardViewPlacement&)>;
    using LevelGrid = std::array<int, GameConstant::BOARD_CELL_COUNT>;

    BlockPuzzleManager();
    ~BlockPuzzleManager();
    BlockPuzzleManager(const BlockPuzzleManager&) = delete;
    BlockPuzzleManager& operator=(const BlockPuzzleManager&) = delete;

    // Without a factory, setup builds no view and the board runs on its own.
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    // Told when a spawned piece raises the board's max level (a merge raises it silently).
    void setMaxLevelListener(std::function<void()> listener) { maxLevelListener_ = std::move(listener); }
    // Told whenever getView() changes: a view built, let go by the board or released by its owner.
    void setViewListener(std::function<void()> listener) { viewListener_ = std::move(listener); }
    // Told when a move has settled: its slides and merges are over and the new piece is on the grid.
    void setSettledListener(std::function<void()> listener) { settledListener_ = std::move(listener); }

    BlockPuzzleView* setup(engine::Node* parent, const engine::Vec2& position, int zOrder, StatusCallback callback);
    // Rebuilds the board where the current view stands; null and nothing happens while the status is NONE.
    BlockPuzzleView* reset();
    void resetData();

    bool addPiece(int level);
    // Level 1 with 76 % odds, else level 2.
    bool addPiece();

    // True when some piece moves or merges. With checkOnly nothing changes. Always false, changing
    // nothing, while the view animates or for a value that is none of the four directions.
    bool move(GameConstant::MoveDirection direction, bool checkOnly);
    bool canMovePuzzle();

    // False when no arrangement of the pieces could move (an empty board, or a full board of 16
    // different levels): shuffle() would never find one.
    bool canShuffle() const;
    // Rearranges the pieces at random until some direction can move. Returns false, changing nothing,
    // when canShuffle() is false.
    bool shuffle();

    void movePieceDoneCallback();
    void putPieceDoneCallback();

    void update(float dt);
    bool isMovingPiece() const;

    int getScore() const { return score_; }
    int getMaxNumLevel() const { return maxLevel_; }
    GameConstant::GameStatus getGameStatus() const { return status_; }
    int getPieceCount() const;
    // Levels in row-major order, empty cells skipped.
    std::vector<int> getPieceLevelList() const;
    BlockPuzzleView* getView() const { return view_; }

    void setGameStatus(GameConstant::GameStatus status);

    // A game in progress is not persisted.
    void saveData() {}
    void loadData() {}

    // For tests and tools: replaces the grid by the given levels (0 = empty) without any view call.
    // The max level becomes the highest level placed; score and status are kept.
    void placeLevels(const LevelGrid& levels);
    // Puts a kept game on the board just set up: the view shows each piece appearing, and once they
    // stand a board that cannot move reports END as after a move. Score and max level as kept.
    void restore(const LevelGrid& levels, int score, int maxLevel);
    // Levels in row-major order, 0 for an empty cell.
    const LevelGrid& getLevelGrid() const { return levels_; }

    // What move(direction, false) would do to a board of these levels and this score, with no board:
    // whether anything moves, the score after the merges, the pieces left. For players that try moves.
    struct SlideOutcome {
        bool moved;
        int32_t score;
        int pieces;
    };
    static SlideOutcome slideOutcome(const LevelGrid& levels, GameConstant::MoveDirection direction, int32_t score);

private:
    friend class BlockPuzzleView;

    // Takes the view out of the scene graph after unbinding it, so that its release finds no board.
    void releaseView();
    // The view went away on its own; its parent may have gone with it.
    void forgetView(const BlockPuzzleView& view);
    bool getRandomEmptyPos(int& row, int& column) const;
    // Slides and merges every line toward the edge; the caller has checked the view and the status.
    bool slideLines(GameConstant::MoveDirection direction);
    bool slideLine(GameConstant::MoveDirection direction, int line);
    LevelGrid readLevels() const;
    // Whether these levels allow a move in some direction, whatever the view is doing.
    static bool levelsCanMove(const LevelGrid& levels);

    BlockPuzzleView* view_ = nullptr;
    StatusCallback statusCallback_;
    GameConstant::GameStatus status_ = GameConstant::NONE;
    std::array<std::unique_ptr<Piece>, GameConstant::BOARD_CELL_COUNT> cells_;
    // The cells' levels, refreshed by every change of the cells: moves are checked many times a frame.
    LevelGrid levels_{};
    int32_t score_ = 0;
    int32_t maxLevel_ = 0;

    ViewFactory viewFactory_;
    std::function<void()> maxLevelListener_;
    std::function<void()> viewListener_;
    std::function<void()> settledListener_;
    BoardViewPlacement placement_;
};
