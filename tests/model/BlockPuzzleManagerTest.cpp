/*
 * Checks the board's moves, scores, status changes, spawning, shuffling and lifecycle. The rule
 * tests use bare boards without a view, while the BoardTest fixture gives the board a recording
 * view, so a test can compare the resulting grid with what the view was told. Nothing animates
 * here: a test sets a flag to pretend, and calls the done callbacks itself to push the status on.
 * Grids are row-major with 0 for an empty cell. Tests that predict random draws run srand48 with
 * the same seed as GameRandom.
 */
#include "model/BlockPuzzleManager.h"
#include "model/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace GameConstant;

namespace {

// Records every call the board makes, in a compact text form, and can pretend to animate.
class RecordingView : public BlockPuzzleView {
public:
    // The tests compare these strings whole, so a change of format breaks their expectations. A
    // level 1 piece put at row 2, column 1 reads "put 2,1 L1".
    void putPiece(int row, int column, int level, bool fromMerge) override {
        calls.push_back("put " + std::to_string(row) + "," + std::to_string(column) + " L" + std::to_string(level) +
                        (fromMerge ? " merged" : ""));
    }
    void movePiece(int fromRow, int fromColumn, int toRow, int toColumn) override {
        calls.push_back("move " + cell(fromRow, fromColumn) + ">" + cell(toRow, toColumn));
    }
    void combinePiece(int row1, int column1, int row2, int column2, int toRow, int toColumn,
                      MoveDirection direction) override {
        // The number after d is the enum value of the direction, such as d1 for DOWN and d2 for
        // LEFT.
        calls.push_back("combine " + cell(row1, column1) + "+" + cell(row2, column2) + ">" + cell(toRow, toColumn) +
                        " d" + std::to_string(direction));
    }
    void shuffle(const std::array<int, BOARD_CELL_COUNT>& newCells) override {
        // Indexed by old cell: entry n holds the cell to which the piece of cell n goes.
        shuffled = newCells;
        calls.push_back("shuffle");
    }
    bool isMovingPiece() const override { return animating; }
    void update(float dt) override { updatedBy += dt; }
    BoardViewPlacement placement() const override { return placementValue; }
    // Only counts, since the fixture owns the view and the same object serves again after a
    // removal.
    void removeFromParent() override { ++removals; }

    static std::string cell(int row, int column) { return std::to_string(row) + "," + std::to_string(column); }

    std::vector<std::string> calls;
    std::array<int, BOARD_CELL_COUNT> shuffled{};
    bool animating = false;
    float updatedBy = 0.0f;
    int removals = 0;
    BoardViewPlacement placementValue;
};

using Grid = BlockPuzzleManager::LevelGrid;

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hands out the same view each time and stores the placement in it, so a test can read
        // back where the board wanted its view.
        board.setViewFactory([this](BlockPuzzleManager&, const BoardViewPlacement& placement) {
            view.placementValue = placement;
            return &view;
        });
        board.setup(nullptr, {10.0f, 20.0f}, 2000, [this](GameStatus status) { heard.push_back(status); });
        // Drops the READY that setup announces, so each test sees only the changes it causes
        // itself.
        heard.clear();
    }

    // Declared before the board so that it is destroyed after it; the board holds a plain pointer
    // to this view.
    RecordingView view;
    BlockPuzzleManager board;
    std::vector<GameStatus> heard;
};

Grid rowGrid(std::array<int, 4> row0) {
    // The twelve cells not listed are zero-initialised, which leaves the lower three rows empty.
    return Grid{row0[0], row0[1], row0[2], row0[3]};
}

// A full board where no two neighbours are equal, but with levels repeating.
constexpr Grid kStuckBoardWithPairs{1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1};
// Full and without any equal pair, so it can neither move nor be shuffled into a board that can.
constexpr Grid kAllDifferent{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

} // namespace

TEST(BlockPuzzleRules, SlideAndMergeFollowTheEdgeNearestPairFirst) {
    struct Case {
        const char* name;
        Grid before;
        MoveDirection direction;
        Grid after;
        int points;
    };
    // A merge of two level n pieces scores 2 to the power n + 1: 4 for level 1, 8 for level 2, 64
    // for level 5. The row 1,1,2,2 therefore gives 4 + 8 = 12, and 3,3,3,3 gives 16 + 16 = 32.
    const Case cases[] = {
        {"three equal: the two nearest the edge merge", rowGrid({2, 2, 2, 0}), LEFT, rowGrid({3, 2, 0, 0}), 8},
        {"two pairs merge separately", rowGrid({1, 1, 2, 2}), LEFT, rowGrid({2, 3, 0, 0}), 12},
        {"a gap does not stop a merge", rowGrid({2, 0, 2, 0}), RIGHT, rowGrid({0, 0, 0, 3}), 8},
        {"a merged piece does not merge again", rowGrid({1, 1, 2, 0}), LEFT, rowGrid({2, 2, 0, 0}), 4},
        {"four equal make two", rowGrid({3, 3, 3, 3}), RIGHT, rowGrid({0, 0, 4, 4}), 32},
        {"level 5 pair scores 64", rowGrid({0, 5, 0, 5}), LEFT, rowGrid({6, 0, 0, 0}), 64},
        {"column slides up", Grid{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, UP,
         Grid{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4},
        {"column slides down, bottom pair merges", Grid{0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0}, DOWN,
         Grid{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 5}, 32},
        {"unequal pieces only slide", Grid{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, RIGHT,
         Grid{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}, 0},
    };
    for (const Case& c : cases) {
        // A fresh board per case starts the score at 0, so the total equals the points of this one
        // move. It has no view, which move must cope with.
        BlockPuzzleManager board;
        board.placeLevels(c.before);
        EXPECT_TRUE(board.move(c.direction, false)) << c.name;
        EXPECT_EQ(board.getLevelGrid(), c.after) << c.name;
        EXPECT_EQ(board.getScore(), c.points) << c.name;
        const BlockPuzzleManager::SlideOutcome outcome = BlockPuzzleManager::slideOutcome(c.before, c.direction, 0);
        EXPECT_TRUE(outcome.moved) << c.name;
        EXPECT_EQ(outcome.score, c.points) << c.name;
        EXPECT_EQ(outcome.pieces, board.getPieceCount()) << c.name;
    }
}

// The outcome without a board is what the board's own move does, on boards a game could hold and
// on scores at the limit, where the board's score stops growing.
TEST(BlockPuzzleRules, TheOutcomeOfAMoveWithoutABoardIsTheBoardsOwn) {
    // The fixed seed repeats the same boards on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 4);
    std::uniform_int_distribution<int32_t> score(0, std::numeric_limits<int32_t>::max());
    for (int round = 0; round < 500; ++round) {
        Grid levels{};
        for (int& cell : levels) {
            cell = level(random);
        }
        // Odd rounds start 20 points below the limit, so a single level 4 merge, worth 32, already
        // passes it. Even rounds start anywhere in the range.
        const int32_t start = round % 2 == 0 ? score(random) : std::numeric_limits<int32_t>::max() - 20;
        for (const MoveDirection direction : {UP, DOWN, LEFT, RIGHT}) {
            BlockPuzzleManager board;
            board.restore(levels, start, 0);
            const bool moved = board.move(direction, false);
            const BlockPuzzleManager::SlideOutcome outcome = BlockPuzzleManager::slideOutcome(levels, direction, start);
            // Directions in which nothing slides are compared too, so both sides must also agree
            // on an unchanged score and piece count.
            ASSERT_EQ(outcome.moved, moved) << "round " << round << " direction " << direction;
            ASSERT_EQ(outcome.score, board.getScore()) << "round " << round << " direction " << direction;
            ASSERT_EQ(outcome.pieces, board.getPieceCount()) << "round " << round << " direction " << direction;
        }
    }
}

TEST_F(BoardTest, ViewHearsEachSlideAndMergeWithTheNearerPieceFirst) {
    board.placeLevels(rowGrid({2, 2, 2, 0}));
    ASSERT_TRUE(board.move(LEFT, false));
    // The pieces at columns 0 and 1 merge into column 0. The third then slides to column 1, the
    // cell next to the merged piece, and does not merge with it.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"combine 0,0+0,1>0,0 d2", "move 0,2>0,1"}));

    view.calls.clear();
    board.placeLevels(Grid{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_TRUE(board.move(DOWN, false));
    // The piece in row 3 is already at the bottom edge, so it is named first. The one from row 1
    // travels as part of the merge and gets no move call of its own.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"combine 3,0+1,0>3,0 d1"}));
}

TEST_F(BoardTest, SwipeThatMovesNothingChangesNothingButTheStatus) {
    board.placeLevels(rowGrid({1, 2, 3, 4}));
    EXPECT_FALSE(board.move(LEFT, false));
    EXPECT_EQ(board.getLevelGrid(), rowGrid({1, 2, 3, 4}));
    EXPECT_EQ(board.getScore(), 0);
    EXPECT_EQ(board.getPieceCount(), 4);
    EXPECT_TRUE(view.calls.empty());
    // A real swipe sets MOVING even when it returns false, unlike a check-only move or a swipe
    // during an animation.
    EXPECT_EQ(board.getGameStatus(), MOVING);
    EXPECT_EQ(heard, std::vector<GameStatus>{MOVING});
}

TEST_F(BoardTest, CheckOnlyMoveAnswersWithoutChangingAnything) {
    board.placeLevels(rowGrid({0, 1, 0, 1}));
    EXPECT_TRUE(board.move(LEFT, true));
    // UP fails because both pieces already lie in the top row, while LEFT has gaps to close. The
    // pair shows that the answer depends on the direction asked.
    EXPECT_FALSE(board.move(UP, true));
    EXPECT_EQ(board.getLevelGrid(), rowGrid({0, 1, 0, 1}));
    EXPECT_EQ(board.getScore(), 0);
    EXPECT_EQ(board.getGameStatus(), READY);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(BoardTest, AGestureWithoutADirectionMovesNothing) {
    board.placeLevels(rowGrid({0, 1, 0, 1}));
    for (const int direction : {-1, 4}) {
        EXPECT_FALSE(board.move(static_cast<MoveDirection>(direction), false)) << direction;
        EXPECT_FALSE(board.move(static_cast<MoveDirection>(direction), true)) << direction;
    }
    EXPECT_EQ(board.getLevelGrid(), rowGrid({0, 1, 0, 1}));
    EXPECT_EQ(board.getScore(), 0);
    // An unknown direction is turned away before the status changes, so READY stays, whereas a
    // valid swipe that moves nothing leaves MOVING.
    EXPECT_EQ(board.getGameStatus(), READY);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(BoardTest, SwipeWhileTheViewAnimatesIsIgnored) {
    board.placeLevels(rowGrid({0, 1, 0, 1}));
    view.animating = true;
    EXPECT_FALSE(board.move(LEFT, false));
    // The row has gaps and an equal pair, so only the running animation makes this false.
    EXPECT_FALSE(board.canMovePuzzle());
    EXPECT_EQ(board.getGameStatus(), READY);
    EXPECT_EQ(board.getLevelGrid(), rowGrid({0, 1, 0, 1}));
}

TEST_F(BoardTest, StatusMachineRunsFromReadyToEnd) {
    // Two cells left: after the merge the new piece fills one and the board can still move.
    board.placeLevels(Grid{1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
    // The top row 1,1,3,4 becomes 2,3,4,0, which leaves 14 pieces; the spawn after the move brings
    // them to 15.
    ASSERT_TRUE(board.move(LEFT, false));
    EXPECT_EQ(board.getGameStatus(), MOVING);
    board.movePieceDoneCallback();
    EXPECT_EQ(board.getGameStatus(), MOVE_DONE);
    ASSERT_EQ(board.getPieceCount(), 15);
    // A search that may match only at position 0 tests that the text starts with "put ".
    EXPECT_EQ(view.calls.back().rfind("put ", 0), 0u);
    board.putPieceDoneCallback();
    EXPECT_EQ(board.getGameStatus(), MOVE_DONE); // still movable: one cell is empty

    // Swaps in a full, stuck board without touching the status, so the next callback alone has to
    // bring END.
    board.placeLevels(kAllDifferent);
    board.putPieceDoneCallback();
    EXPECT_EQ(board.getGameStatus(), END);
    EXPECT_EQ(heard, (std::vector<GameStatus>{MOVING, MOVE_DONE, END}));

    board.setGameStatus(END);
    EXPECT_EQ(heard.size(), 3u) << "setting the current status again is silent";
}

TEST_F(BoardTest, MoveDoneOnAFullBoardEndsAtOnceWithoutAPut) {
    board.placeLevels(kAllDifferent);
    board.movePieceDoneCallback();
    EXPECT_TRUE(view.calls.empty());
    // With no free cell there is no spawn, so the end is announced from the move callback without
    // waiting for a put callback.
    EXPECT_EQ(heard, (std::vector<GameStatus>{MOVE_DONE, END}));
}

TEST_F(BoardTest, SetupAnnouncesReadyAndResetDataIsSilent) {
    std::vector<GameStatus> fresh;
    board.setup(nullptr, {}, 0, [&](GameStatus status) { fresh.push_back(status); });
    EXPECT_EQ(fresh, std::vector<GameStatus>{READY});
    // The second setup takes away the view that the fixture's own setup had made; resetData below
    // accounts for the second removal.
    EXPECT_EQ(view.removals, 1);
    board.addPiece(1);
    board.resetData();
    EXPECT_EQ(fresh, std::vector<GameStatus>{READY});
    EXPECT_EQ(board.getGameStatus(), NONE);
    EXPECT_EQ(board.getPieceCount(), 0);
    EXPECT_EQ(board.getView(), nullptr);
    EXPECT_EQ(view.removals, 2);
}

TEST_F(BoardTest, ResetRebuildsInTheSamePlaceWithTheSameCallback) {
    board.addPiece(1);
    // Changed on the view only, after setup was given 2000. Finding 2005 after the reset shows
    // that the board asks the old view for its placement and does not reuse the setup values.
    view.placementValue.zOrder = 2005;
    EXPECT_EQ(board.reset(), &view);
    EXPECT_EQ(view.placementValue.position, engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(view.placementValue.zOrder, 2005);
    EXPECT_EQ(board.getPieceCount(), 0);
    // The single READY arrives through the callback given to setup, which the reset must keep.
    EXPECT_EQ(heard, std::vector<GameStatus>{READY});
}

TEST(BlockPuzzleLifecycle, ResetBeforeSetupDoesNothing) {
    BlockPuzzleManager board;
    bool factoryCalled = false;
    board.setViewFactory([&](BlockPuzzleManager&, const BoardViewPlacement&) -> BlockPuzzleView* {
        factoryCalled = true;
        return nullptr;
    });
    // Without a setup there is no placement to rebuild from, so the board must return before it
    // asks the factory.
    EXPECT_EQ(board.reset(), nullptr);
    EXPECT_FALSE(factoryCalled);
    EXPECT_EQ(board.getGameStatus(), NONE);
}

TEST_F(BoardTest, SpawnDrawsTheLevelThenTheCell) {
    GameRandom::seed(7);
    srand48(7);
    // The two draws must be taken in this order: first the level, then the cell. Swapping them in
    // the board would change what a given seed produces.
    const int expectedLevel = lrand48() % 100 <= 75 ? 1 : 2;
    // On an empty board all 16 cells are free, so the position among the free cells is the cell
    // number itself.
    const int expectedCell = static_cast<int>(static_cast<unsigned long>(lrand48()) % 16);
    // Rewinds the generator, since the expected values above used up the two draws the board is
    // about to make.
    GameRandom::seed(7);
    ASSERT_TRUE(board.addPiece());
    const Grid grid = board.getLevelGrid();
    EXPECT_EQ(grid[expectedCell], expectedLevel);
}

TEST_F(BoardTest, SpawnOddsAreThreeQuartersLevelOne) {
    GameRandom::seed(12345);
    int levelOne = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        // Emptying the board each time keeps it from filling up and makes the new piece the only
        // one in the level list.
        board.placeLevels(Grid{});
        board.addPiece();
        levelOne += board.getPieceLevelList().front() == 1;
    }
    // A draw from 0 to 99 gives level 1 up to and including 75, which is 76 values out of 100. The
    // seed is fixed, so the result does not vary between runs.
    EXPECT_NEAR(levelOne / static_cast<double>(kDraws), 0.76, 0.01);
}

TEST_F(BoardTest, SpawnDrawOf75IsTheLastToGiveLevelOne) {
    // The odds above cannot tell 75 % from 76 %; the draws on either side of the boundary can.
    for (const auto& [draw, level] : {std::pair{75, 1}, std::pair{76, 2}}) {
        long seed = 0;
        // Tries seeds from 0 upwards until the first draw is the wanted one. The condition does
        // all the work, so the body stays empty.
        for (srand48(seed); lrand48() % 100 != draw; srand48(++seed)) {
        }
        // The search has already used the first draw of this seed, so the generator is seeded
        // again to let the board draw it.
        GameRandom::seed(seed);
        board.placeLevels(Grid{});
        ASSERT_TRUE(board.addPiece());
        EXPECT_EQ(board.getPieceLevelList(), std::vector<int>{level}) << "draw " << draw;
    }
}

TEST_F(BoardTest, SpawnOnTheOnlyEmptyCellAndFailWhenFull) {
    Grid almostFull = kAllDifferent;
    almostFull[9] = 0;
    board.placeLevels(almostFull);
    ASSERT_TRUE(board.addPiece(1));
    // Cell 9 is row 2, column 1, because 9 = 2 * 4 + 1.
    EXPECT_EQ(view.calls.back(), "put 2,1 L1");
    EXPECT_FALSE(board.addPiece(1));
}

TEST_F(BoardTest, SpawnAboveTheMaxLevelTellsTheListenerButAMergeDoesNot) {
    int refreshes = 0;
    board.setMaxLevelListener([&] { ++refreshes; });
    board.addPiece(1);
    board.addPiece(1);
    // The first piece raises the maximum from nothing to 1 and is reported; the second only equals
    // it and is not.
    EXPECT_EQ(refreshes, 1);
    board.addPiece(2);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(board.getMaxNumLevel(), 2);

    board.placeLevels(rowGrid({2, 2, 0, 0}));
    board.move(LEFT, false);
    EXPECT_EQ(board.getMaxNumLevel(), 3);
    // The merge has lifted the maximum to 3, yet the count stays at 2, so code that relies on the
    // listener alone misses levels reached by merging.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(BoardTest, CanMoveNeedsAnEmptyCellOrEqualNeighbours) {
    struct Case {
        const char* name;
        Grid grid;
        bool movable;
    };
    Grid oneGap = kStuckBoardWithPairs;
    oneGap[5] = 0;
    Grid verticalPair = kAllDifferent;
    // Cells 8 and 12 are rows 2 and 3 of column 0, so the board is full and only a vertical move
    // can succeed.
    verticalPair[12] = verticalPair[8];
    Grid singleCorner{};
    // A piece in the top left corner cannot go left or up, so the check has to try the other
    // directions too.
    singleCorner[0] = 3;
    const Case cases[] = {
        {"full, all different", kAllDifferent, false},
        {"full, equal pieces only diagonal", kStuckBoardWithPairs, false},
        {"one empty cell", oneGap, true},
        {"a vertical pair", verticalPair, true},
        {"a single piece", singleCorner, true},
        {"empty", Grid{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.placeLevels(c.grid);
        EXPECT_EQ(board.canMovePuzzle(), c.movable);
    }
}

TEST_F(BoardTest, ShuffleFindsAMovableArrangementOfTheSamePieces) {
    GameRandom::seed(99);
    board.placeLevels(kStuckBoardWithPairs);
    ASSERT_TRUE(board.canShuffle());
    ASSERT_TRUE(board.shuffle());
    EXPECT_TRUE(board.canMovePuzzle());
    // The view hears of one shuffle only, with the arrangement that was kept, however many were
    // tried.
    EXPECT_EQ(view.calls, std::vector<std::string>{"shuffle"});

    const Grid after = board.getLevelGrid();
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        // Follows each piece from its old cell to its new one, which shows that the view's mapping
        // and the board's grid agree and that no piece was lost or changed.
        EXPECT_EQ(after[view.shuffled[cell]], kStuckBoardWithPairs[cell]) << "piece of cell " << cell;
    }
}

TEST_F(BoardTest, ShuffleDrawsOneSwapPartnerPerEntryFromTheSecondUp) {
    // With an empty cell every arrangement can move, so the first permutation is kept.
    Grid gapped = kStuckBoardWithPairs;
    gapped[6] = 0;
    board.placeLevels(gapped);
    srand48(41);
    std::array<int, BOARD_CELL_COUNT> expected{};
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        expected[cell] = cell;
    }
    for (int i = 1; i < BOARD_CELL_COUNT; ++i) {
        // Entry i swaps with a partner from 0 to i, itself included, so entry 1 picks from 2
        // choices and entry 15 from 16. That makes 15 draws; another count or order would give a
        // different permutation for the seed.
        std::swap(expected[i], expected[lrand48() % (i + 1)]);
    }
    GameRandom::seed(41);
    ASSERT_TRUE(board.shuffle());
    EXPECT_EQ(view.shuffled, expected);
}

TEST_F(BoardTest, ShuffleWhileTheViewIsBusyStillEnds) {
    GameRandom::seed(3);
    board.placeLevels(kStuckBoardWithPairs);
    // canMovePuzzle answers false during an animation, so a shuffle that repeated until it said
    // true would never finish. The arrangement has to be judged without regard to the view.
    view.animating = true;
    EXPECT_TRUE(board.shuffle());
    // Must be cleared before the check below, which would otherwise be false whatever the
    // arrangement.
    view.animating = false;
    EXPECT_TRUE(board.canMovePuzzle());
}

TEST_F(BoardTest, BoardOfSixteenDifferentLevelsCannotBeShuffled) {
    board.placeLevels(kAllDifferent);
    // With no two levels equal and no gap, no arrangement could ever move, so shuffle has to
    // refuse up front and not search.
    EXPECT_FALSE(board.canShuffle());
    EXPECT_FALSE(board.shuffle());
    EXPECT_EQ(board.getLevelGrid(), kAllDifferent);
    EXPECT_TRUE(view.calls.empty());

    board.placeLevels(Grid{});
    EXPECT_FALSE(board.canShuffle()) << "an empty board has nothing to arrange";
}

TEST_F(BoardTest, LevelListIsRowMajor) {
    Grid grid{};
    grid[15] = 4; // (3, 3)
    grid[1] = 2;  // (0, 1)
    board.placeLevels(grid);
    // The pieces were set last cell first, but the list follows the cell order and leaves out
    // empty cells.
    EXPECT_EQ(board.getPieceLevelList(), (std::vector<int>{2, 4}));
}

TEST_F(BoardTest, UpdateReachesTheView) {
    board.update(0.25f);
    // The recording view adds up the times it receives, so a second forwarded call would show as
    // 0.5.
    EXPECT_FLOAT_EQ(view.updatedBy, 0.25f);
}
