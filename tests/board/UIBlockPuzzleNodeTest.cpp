/*
 * Checks that what a player sees and hears of a 4 by 4 block board agrees with the model behind
 * it: where pieces stand, when they slide, merge, pop and shuffle, which sounds play and when an
 * idle piece animates. A test lays out levels through the rig, swipes through the manager, then
 * moves a manual clock with tick or lets settle finish the animations. The model takes the result
 * of a swipe before the pieces have finished moving, so the tests read both sides and compare them
 * at chosen moments.
 */
#include "BoardViewRig.h"

#include "board/ToppingImage.h"
#include "services/SoundList.h"

#include "engine/core/ClippingNode.h"
#include "engine/core/Sprite.h"

#include <cmath>
#include <functional>

using namespace GameConstant;
using LevelGrid = BlockPuzzleManager::LevelGrid;

namespace {

constexpr double kFineStep = 0.001;

engine::Vec2 centre(int row, int column) {
    return UIBlockPuzzleNode::cellCentre(row, column);
}

// Looks at direct children only. The flash hangs under a piece's food sprite, so callers have to
// pass that sprite and not the piece itself.
bool hasClippingChild(const engine::Node* node) {
    for (const engine::Node* child : node->getChildren()) {
        if (dynamic_cast<const engine::ClippingNode*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

int starCount(const engine::Node* node) {
    int stars = 0;
    for (const engine::Node* child : node->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        // The chain stops at the first failed test, so a child that is no sprite, or a sprite
        // without a frame, counts as 0 before its name is read.
        stars += sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
                         sprite->getSpriteFrame()->getName() == "star.png"
                     ? 1
                     : 0;
    }
    return stars;
}

class BoardViewTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so boards do not leak between tests. A test
    // that loops over cases has to rearrange or remove the board itself.
    BoardViewRig board;
};

} // namespace

TEST_F(BoardViewTest, TheBoardStandsWhereTheSceneAsksWithItsPiecesOnTheCellCentres) {
    // The sixteen levels run row by row and 0 is an empty cell, so a level's index is row * 4 +
    // column: the 1 at index 1 is cell (0, 1), the 2 at index 10 is (2, 2) and the 3 at index 15
    // is (3, 3).
    UIBlockPuzzleNode* node = board.arrange({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), board.rig.scene());
    EXPECT_EQ(node->getPosition(), BoardViewRig::BOARD_POSITION);
    EXPECT_EQ(node->getLocalZOrder(), BoardViewRig::BOARD_Z_ORDER);
    EXPECT_EQ(node->baseImage()->getSpriteFrame()->getName(), "game_area.png");
    EXPECT_EQ(node->baseImage()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(node->baseImage()->getLocalZOrder(), 0);
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            const engine::Sprite* marker = node->cellMarker(row, column);
            EXPECT_EQ(marker->getPosition(), centre(row, column));
            // Between the base image at 0 and the pieces, which start at 2000, so a visible marker
            // lies over the board and under the pieces.
            EXPECT_EQ(marker->getLocalZOrder(), 5);
            EXPECT_FALSE(marker->isVisible());
        }
    }
    // Positions are relative to the middle of the board, and y falls as the row rises. The two
    // corners are 384 apart over three steps, which makes a cell 128 wide.
    EXPECT_EQ(centre(0, 0), engine::Vec2(-192, 192));
    EXPECT_EQ(centre(3, 3), engine::Vec2(192, -192));
    // The draw order follows the row, 2000 + 10 * row, so row 2 gives 2020 and a piece in a lower
    // row covers one above it.
    const struct { int row, column, level, zOrder; } pieces[] = {{0, 1, 1, 2000}, {2, 2, 2, 2020}, {3, 3, 3, 2030}};
    for (const auto& expected : pieces) {
        const PieceImage* piece = node->pieceAt(expected.row, expected.column);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getLevel(), expected.level);
        EXPECT_EQ(piece->getPosition(), centre(expected.row, expected.column));
        EXPECT_EQ(piece->getLocalZOrder(), expected.zOrder);
        // The index keeps the row in x and the column in y, the other way round from a screen
        // position. The halfway check of the shuffle depends on the same order.
        EXPECT_EQ(piece->getPosIndex(), engine::Vec2(expected.row, expected.column));
        EXPECT_EQ(piece->getScale(), 1.0f);
    }
    board.rig.step();
    EXPECT_NO_MISSING_ASSETS(board.rig);
}

// What shows where, and when, after one call of the model, on a fine manual clock.
TEST_F(BoardViewTest, SlidesMergesPopsAndShufflesKeepTheirTimings) {
    struct Check {
        double at;
        const char* what;
        std::function<bool()> holds;
    };
    // The checks of a scenario share one clock that only runs forward, so their times must not
    // decrease. Two checks with the same time look at the same frame.
    struct Scenario {
        const char* name;
        LevelGrid levels;
        std::function<void()> start;
        std::vector<Check> checks;
    };
    // Held, so that the checks can still look at them after the board lets them go.
    engine::RefPtr<PieceImage> first;  // the merge's piece nearer the edge, or the sliding piece
    engine::RefPtr<PieceImage> second; // the merge's partner
    const auto manager = &board.manager;
    // Asks the rig on every call, because the scenarios are built before the first board is
    // arranged and each of them gets a board of its own. A pointer taken here would not point to
    // that board.
    const auto node = [this] {
        return board.node;
    };
    const auto status = [this] {
        return board.board().getGameStatus();
    };
    // Has to run before the swipe, while the view still finds the pieces in their old cells. A
    // row2 of -1 means there is no second piece and clears the one held from an earlier scenario.
    const auto grab = [&](int row1, int column1, int row2, int column2) {
        first = node()->pieceAt(row1, column1);
        second = row2 >= 0 ? node()->pieceAt(row2, column2) : nullptr;
    };

    const std::vector<Scenario> scenarios = {
        {"adjacent merge, the nearer piece already on the target",
         {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         [&] {
             grab(0, 0, 0, 1);
             manager->moveBlockPuzzle(LEFT);
         },
         {
             {0.003, "the move is reported in the first update, before the merged piece",
              [&] {
                  // The model does not wait for the merge animation: the move is reported at once,
                  // while the target cell stays empty in the view until the merged piece appears
                  // at about 0.115.
                  return status() == MOVE_DONE && node()->pieceAt(0, 0) == nullptr;
              }},
             {0.003, "and the next piece is popping in",
              [&] {
                  // The two pieces of level 2 became one, and the new piece brings the count back
                  // to two.
                  return board.board().getPieceCount() == 2;
              }},
             {0.070, "both pieces still show",
              [&] {
                  return second->isVisible() && first->getBody()->isVisible();
              }},
             {0.080, "the partner is hidden",
              [&] {
                  return !second->isVisible();
              }},
             {0.080, "the nearer piece shows its squash",
              [&] {
                  // The piece stays on the board with its body hidden, and the squash is a single
                  // child of its effect node.
                  return !first->getBody()->isVisible() && first->getEffectNode()->getChildrenCount() == 1;
              }},
             {0.080, "the nearer piece has not moved",
              [&] {
                  return first->getPosition() == centre(0, 0);
              }},
             {0.110, "no merged piece yet",
              [&] {
                  return node()->pieceAt(0, 0) == nullptr;
              }},
             {0.115, "the merged piece of level 3 pops in",
              [&] {
                  const PieceImage* merged = node()->pieceAt(0, 0);
                  return merged != nullptr && merged->getLevel() == 3 && merged->getScale() < 1.0f;
              }},
             {0.115, "with stars and a white flash",
              [&] {
                  return starCount(node()) == 10 && hasClippingChild(node()->pieceAt(0, 0)->getFoodSprite());
              }},
             {0.140, "the partner is 0.14 of its 0.3 along",
              [&] {
                  // The partner starts in column 1 at x = -64 and covers 128 to the left in 0.3 s,
                  // so after 0.14 s it should be at -64 - 59.7 = -123.7. It has been hidden since
                  // about 0.080 but keeps moving until the board drops it near 0.15, well short of
                  // the target.
                  return std::abs(second->getPositionX() - (-64 - 128 * 0.14f / 0.3f)) < 1.5f;
              }},
             {0.145, "both pieces are still on the board",
              [&] {
                  return first->getParent() == node() && second->getParent() == node();
              }},
             {0.155, "both have gone",
              [&] {
                  return first->getParent() == nullptr && second->getParent() == nullptr;
              }},
             {0.283, "the merged piece stretches up at the end of its pop",
              [&] {
                  const PieceImage* merged = node()->pieceAt(0, 0);
                  // Only the height is overshot here; the width is already back at exactly 1.
                  return merged->getScaleY() > 1.1f && merged->getScaleX() == 1.0f;
              }},
             {0.310, "and has settled, the flash gone",
              [&] {
                  const PieceImage* merged = node()->pieceAt(0, 0);
                  return merged->getScaleX() == 1.0f && merged->getScaleY() == 1.0f &&
                         !hasClippingChild(merged->getFoodSprite());
              }},
         }},
        {"a slide, then the new piece's pop",
         {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         [&] {
             grab(1, 3, -1, -1);
             manager->moveBlockPuzzle(LEFT);
         },
         {
             {0.003, "the piece is in its new cell at once",
              [&] {
                  // The cell lookup changes when the slide starts, long before the piece arrives,
                  // so its cell and its position disagree during the slide.
                  return node()->pieceAt(1, 0) == first.get();
              }},
             {0.075, "halfway",
              [&] {
                  // The slide runs from x = 192 to x = -192 in 0.15 s and so passes 0 at 0.075.
                  // One tick moves the piece by 2.56, which makes the tolerance of 2 less than a
                  // tick: a slide that starts a tick late fails.
                  return std::abs(first->getPositionX()) < 2.0f;
              }},
             {0.148, "still moving",
              [&] {
                  return status() == MOVING;
              }},
             {0.153, "arrived and reported",
              [&] {
                  return first->getPosition() == centre(1, 0) && status() == MOVE_DONE;
              }},
             {0.153, "a new piece starts from nothing",
              [&] {
                  return board.board().getPieceCount() == 2 && node()->isMovingPiece();
              }},
             {0.223, "grown to 1.1",
              [&] {
                  // The new piece lands in a random cell, so it is found as the one piece that is
                  // not the slid one. Its pop begins at about 0.15, and 0.07 s later it stands at
                  // its largest.
                  for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
                      const PieceImage* piece = node()->pieceAt(cell / 4, cell % 4);
                      if (piece != nullptr && piece != first.get()) {
                          return std::abs(piece->getScale() - 1.1f) < 0.01f;
                      }
                  }
                  return false;
              }},
             {0.298, "still putting",
              [&] {
                  return node()->isMovingPiece();
              }},
             {0.303, "settled",
              [&] {
                  return !node()->isMovingPiece();
              }},
         }},
        {"a shuffle of the full board",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 15},
         [&] {
             // The shuffle starts from a finished game. END then serves as the marker for "not yet
             // reported", since it stays until the shuffle ends and MOVE_DONE replaces it.
             board.board().setGameStatus(END);
             grab(0, 0, -1, -1);
             manager->shuffleBlockPuzzle();
         },
         {
             {0.148, "every piece still moving",
              [&] {
                  return node()->isMovingPiece() && status() == END;
              }},
             {0.153, "halfway there",
              [&] {
                  const engine::Vec2 target =
                      centre(static_cast<int>(first->getPosIndex().x), static_cast<int>(first->getPosIndex().y));
                  // At 0.153 of 0.3 s the piece is 1 percent past the middle. On the longest way,
                  // 384 along one axis, that is 3.84, just inside the tolerance of 4.
                  const engine::Vec2 halfway = (centre(0, 0) + target) * 0.5f;
                  return std::abs(first->getPositionX() - halfway.x) < 4 &&
                         std::abs(first->getPositionY() - halfway.y) < 4;
              }},
             {0.298, "not yet reported",
              [&] {
                  return status() == END;
              }},
             {0.303, "reported, and no piece added to the full board",
              [&] {
                  // All sixteen cells are taken, so the piece that follows an ordinary move has no
                  // place to go and the count has to stay at 16.
                  return status() == MOVE_DONE && board.board().getPieceCount() == 16 && !node()->isMovingPiece();
              }},
         }},
    };

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        board.arrange(scenario.levels);
        scenario.start();
        double now = 0;
        for (const Check& check : scenario.checks) {
            // Adding 0.001 again and again gathers rounding error. The small margin keeps a sum
            // that falls a hair short of the check's time from costing an extra tick, so 0.003 is
            // reached in three.
            while (now + 1e-9 < check.at) {
                board.tick(kFineStep);
                now += kFineStep;
            }
            EXPECT_TRUE(check.holds()) << "at " << check.at << ": " << check.what;
        }
        board.removeBoard();
    }
}

// Runs whole games at several frame rates and compares the number of reports with the number of
// swipes. A report lost in a long frame, or sent twice across short ones, makes the counts differ.
TEST_F(BoardViewTest, EachMoveAndPutIsReportedExactlyOnceAtAnyFrameRate) {
    const struct {
        const char* name;
        double step;
        bool stallAfterSwipe;
    } rates[] = {{"30 Hz", 1.0 / 30, false},
                 {"60 Hz", 1.0 / 60, false},
                 {"144 Hz", 1.0 / 144, false},
                 {"a 0.5 s stall after every swipe", 1.0 / 60, true}};
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.name);
        // The same seed for every rate, so each game starts from the same random sequence.
        GameRandom::seed(2024);
        board.setUp();
        board.manager.startBlockPuzzle();
        long swipes = 0;
        int frames = 0;
        const MoveDirection order[] = {LEFT, DOWN, RIGHT, DOWN};
        // The frame limit is what ends a stuck game. UP is not among the directions tried, so a
        // board that can move only upwards makes no more swipes although the game is not over.
        while (swipes < 60 && !board.manager.isEndGame() && frames < 20000) {
            board.tick(rate.step);
            ++frames;
            if (!board.manager.canMovePuzzle()) {
                continue;
            }
            // Compared only once the manager accepts a swipe again; during an animation the view
            // may lag behind the model.
            EXPECT_EQ(board.shownLevels(), board.board().getLevelGrid()) << "after " << swipes << " swipes";
            for (const MoveDirection direction : order) {
                // Asks first whether the direction would change the board. A swipe that moves
                // nothing gives no report, and counting it would break the comparison with
                // getMoveDoneCount.
                if (board.board().move(direction, true)) {
                    board.manager.moveBlockPuzzle(direction);
                    ++swipes;
                    break;
                }
            }
            if (rate.stallAfterSwipe) {
                // Half a second is longer than a slide and the pop after it together, 0.15 + 0.15
                // s, so both have to finish and report within a single frame.
                board.tick(0.5);
            }
        }
        board.settle(rate.step);
        // Guards the checks below against passing on a game that ended after a few swipes.
        EXPECT_GT(swipes, 20);
        EXPECT_EQ(board.node->getMoveDoneCount(), swipes);
        // Every swipe is followed by one new piece, and the two opening pieces share one report:
        // 60 swipes give 61 puts.
        EXPECT_EQ(board.node->getPutDoneCount(), swipes + 1) << "the opening pair is one put";
        EXPECT_EQ(board.shownLevels(), board.board().getLevelGrid());
        board.removeBoard();
    }
}

TEST_F(BoardViewTest, ASwipePlaysOneSlideSoundAndOneMergeSoundPerPair) {
    // Merge sounds count pairs, while the slide sound plays once however many pieces travel. A
    // neighbour merging over one cell is silent as a slide, yet a plain slide of one cell is
    // heard, as the first two cases show.
    const struct {
        const char* name;
        LevelGrid levels;
        MoveDirection direction;
        long slides;
        long merges;
    } cases[] = {
        {"three pieces slide", {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, LEFT, 1, 0},
        {"two merges of neighbours, nothing slides far", {1, 1, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, LEFT, 0, 2},
        {"a merge that slides both pieces", {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, LEFT, 1, 1},
        {"a merge across a gap", {2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, RIGHT, 1, 1},
        {"two merges and slides in two rows", {0, 3, 0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, LEFT, 1, 2},
        {"nothing moves", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, LEFT, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board.arrange(c.levels);
        board.manager.moveBlockPuzzle(c.direction);
        board.settle();
        const std::vector<std::string> played = board.newSounds();
        EXPECT_EQ(BoardViewRig::countOf(played, UIBlockPuzzleNode::SLIDE_SOUND), c.slides);
        EXPECT_EQ(BoardViewRig::countOf(played, UIBlockPuzzleNode::MERGE_SOUND), c.merges);
        board.manager.removeBlockPuzzle();
    }

    // The next swipe has a slide sound of its own; a move onto the same cell is nothing at all.
    UIBlockPuzzleNode* node = board.arrange({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    node->movePiece(0, 3, 0, 3);
    EXPECT_FALSE(node->isMovingPiece());
    // Reading the sounds here also clears the list, so the count of 2 below covers just the two
    // swipes.
    EXPECT_TRUE(board.newSounds().empty());
    board.manager.moveBlockPuzzle(LEFT);
    board.settle();
    board.manager.moveBlockPuzzle(RIGHT);
    board.settle();
    EXPECT_EQ(BoardViewRig::countOf(board.newSounds(), UIBlockPuzzleNode::SLIDE_SOUND), 2);
}

TEST_F(BoardViewTest, ASwipeWhilePiecesMoveIsRefusedAndNotQueued) {
    UIBlockPuzzleNode* node = board.arrange({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    board.manager.moveBlockPuzzle(LEFT);
    board.tick(1.0 / 60);
    // Taken one frame into the slide, when the model already holds the result of LEFT. The second
    // swipe must leave exactly this grid.
    const LevelGrid during = board.board().getLevelGrid();
    board.manager.moveBlockPuzzle(RIGHT);
    EXPECT_EQ(board.board().getLevelGrid(), during);
    board.settle();
    // A queued RIGHT would add a second report after settle and carry the piece away from column
    // 0.
    EXPECT_EQ(node->getMoveDoneCount(), 1);
    EXPECT_NE(node->pieceAt(0, 0), nullptr) << "the refused swipe did not run later";
}

TEST_F(BoardViewTest, AnIdleBoardPlaysARestAnimationEveryFewSeconds) {
    // With a single piece on the board, whichever piece the rest animation picks has to be this
    // one.
    UIBlockPuzzleNode* node = board.arrange({0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PieceImage* piece = node->pieceAt(1, 1);
    const int imageCount = piece->getPieceData()->getImageCount();
    ASSERT_EQ(imageCount, 4);
    // Drops the sounds made so far, so that played.front() below belongs to the rest animation.
    board.newSounds();

    const auto playing = [piece] {
        return piece->getAnimationSprite() != nullptr && piece->getAnimationSprite()->isVisible();
    };
    std::vector<double> starts;
    double now = 0;
    bool was = false;
    while (now < 12) {
        board.tick(1.0 / 60);
        now += 1.0 / 60;
        // Counts only the change from still to playing, so an animation lasting many frames gives
        // one start.
        if (playing() && !was) {
            starts.push_back(now);
        }
        was = playing();
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 3.0, 1.0 / 30);
    // The delay starts again after the animation ends: 4 images at 0.15 s take 0.6 s, and 3 s of
    // rest make 3.6 s between starts. Starts near 3.0, 6.6 and 10.2 fit into the 12 s.
    EXPECT_NEAR(starts[1] - starts[0], imageCount * 0.15 + 3, 1.0 / 30);
    const std::vector<std::string> played = board.newSounds();
    ASSERT_FALSE(played.empty());
    EXPECT_NE(std::find(SOUND_SFX_PIECE_LIST.begin(), SOUND_SFX_PIECE_LIST.end(), played.front()),
              SOUND_SFX_PIECE_LIST.end());

    // A popup pauses it, and a paused board waits as long as it likes.
    node->setEnabledRestAnimation(false);
    EXPECT_EQ(node->getRestTimer(), 0.0f);
    // Ten seconds, more than three rest delays, with the timer held at 0.
    for (int frame = 0; frame < 600; ++frame) {
        board.tick(1.0 / 60);
    }
    EXPECT_FALSE(playing());
    EXPECT_EQ(node->getRestTimer(), 0.0f);
}

TEST_F(BoardViewTest, TheRestTimerOfAnEmptyBoardStartsNothing) {
    UIBlockPuzzleNode* node = board.setUp();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->isRestAnimationEnabled());
    // A single update longer than the 3 s delay, so the timer runs out with no piece to choose
    // from. It has to go back to 0 all the same.
    node->update(3.5f);
    EXPECT_EQ(node->getRestTimer(), 0.0f);
    EXPECT_FALSE(node->isMovingPiece());
}

TEST_F(BoardViewTest, RefreshScaleAndFadesReachEveryPiece) {
    UIBlockPuzzleNode* node = board.arrange({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    // The last index listed for level 1 is given to that level. Both pieces of level 1 must
    // change, and the piece of level 2 must keep its own.
    const int foodIndex = board.manager.getPieceManager()->getPieceIndexList(1, false).back();
    node->refreshPiece(1, foodIndex);
    EXPECT_EQ(node->pieceAt(0, 0)->getPieceData()->getIndex(), foodIndex);
    EXPECT_EQ(node->pieceAt(3, 3)->getPieceData()->getIndex(), foodIndex);
    EXPECT_NE(node->pieceAt(1, 1)->getPieceData()->getIndex(), foodIndex);

    node->scalePiece(0.5f);
    node->hideNumber(0.2f);
    node->hideBaseImg(0.2f);
    // A little longer than the fades of 0.2 s, so both have reached zero opacity.
    board.rig.advance(0.25);
    EXPECT_EQ(node->pieceAt(1, 1)->getScale(), 0.5f);
    EXPECT_EQ(node->pieceAt(1, 1)->getBadge()->getOpacity(), 0);
    EXPECT_EQ(node->baseImage()->getOpacity(), 0);
}

TEST_F(BoardViewTest, ABoardViewThatLeavesTheSceneIsForgottenByTheBoardAndTheToppings) {
    UIBlockPuzzleNode* node = board.arrange({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(board.board().getView(), node);
    board.manager.getBlockToppingManager()->addTopping(1);
    // The view goes away with its scene, so node is a dangling pointer after the steps below and
    // must not be used again.
    board.rig.director().replaceScene(engine::Scene::create());
    board.rig.step(2); // the old scene ends and is released with the view

    EXPECT_EQ(board.board().getView(), nullptr);
    BlockToppingManager& toppings = *board.manager.getBlockToppingManager();
    // From here on there is no view. Toppings and moves still have to work on the model alone, and
    // the piece from index 3 has to reach index 0.
    toppings.addTopping(2);
    toppings.changeToppingPosition({100, 100});
    toppings.setEnabledMovingTopping(true);
    board.manager.moveBlockPuzzle(LEFT);
    board.manager.update(1.0f / 60);
    EXPECT_EQ(board.board().getLevelGrid()[0], 1) << "the board plays on unseen";
}

TEST_F(BoardViewTest, AFrameStallDuringASlideStartsNoRestAnimation) {
    UIBlockPuzzleNode* node = board.arrange({0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PieceImage* piece = node->pieceAt(0, 3);
    board.manager.moveBlockPuzzle(LEFT);
    board.tick(1.0 / 60);
    // Makes sure the long frame really falls into a slide; on a resting board the same frame would
    // rightly start the animation.
    ASSERT_TRUE(node->isMovingPiece());
    board.tick(UIBlockPuzzleNode::REST_DELAY_SECONDS + 0.5); // one long frame while the piece slides
    EXPECT_FALSE(piece->getAnimationSprite() != nullptr && piece->getAnimationSprite()->isVisible())
        << "the sliding piece began its rest animation";
}
