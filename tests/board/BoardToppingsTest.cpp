/*
 * Checks where toppings land on the board view, how they follow a drag and what is dimmed
 * meanwhile. Most steps go through the topping manager, and the results are read from the view,
 * whose list keeps the order of adding with the active topping last. Anchors are (row, column)
 * pairs held in a Vec2, so x is the row and y the column, unlike the screen points used for
 * touches.
 */
#include "BoardViewRig.h"

#include "board/ToppingImage.h"
#include "model/BlockToppingManager.h"

#include "engine/core/Sprite.h"

using namespace GameConstant;

namespace {

constexpr int kSingle = 0; // 1 x 1, place order 3
constexpr int kSquare = 4; // 2 x 2, place order 2

// Where a player touches to aim at a cell: its centre on the screen.
engine::Vec2 onScreen(int row, int column) {
    // cellCentre is relative to the board, so the board's own position is added to get the point a
    // touch reports.
    return BoardViewRig::BOARD_POSITION + UIBlockPuzzleNode::cellCentre(row, column);
}

class BoardToppingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Row-major, so the pieces are a level 1 at (0, 0) and, from index 6, a level 2 at (1, 2).
        // The dimming test relies on both places.
        node = board.arrange({1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_NE(node, nullptr);
    }
    BlockToppingManager& toppings() const { return *board.manager.getBlockToppingManager(); }
    // Needs at least one topping, since back() on an empty list is undefined.
    ToppingImage* active() const { return node->toppings().back(); }

    BoardViewRig board;
    UIBlockPuzzleNode* node = nullptr;
};

} // namespace

// A topping's z-order is that of its anchor row plus its place order: 2020 for row 2 and 2010 for
// row 1. With ten between rows, place orders 2 and 3 settle who is in front within a row without
// lifting a topping over the next row.
TEST_F(BoardToppingsTest, ANewToppingLiesOnCellTwoTwoOrAboveItsTwin) {
    toppings().addTopping(kSquare);
    toppings().addTopping(kSingle);
    // The second square finds its twin on (2, 2) and goes one row up. The single added in between
    // did not have to move, because it is of another kind.
    toppings().addTopping(kSquare);
    ASSERT_EQ(node->toppings().size(), 3u);
    const struct {
        engine::Vec2 anchor;
        int zOrder;
    } expected[] = {{{2, 2}, 2020 + 2}, {{2, 2}, 2020 + 3}, {{1, 2}, 2010 + 2}};
    for (size_t i = 0; i < 3; ++i) {
        const ToppingImage* topping = node->toppings()[i];
        EXPECT_EQ(topping->getParent(), node);
        EXPECT_EQ(topping->getPosIndex(), expected[i].anchor) << i;
        EXPECT_EQ(topping->getLocalZOrder(), expected[i].zOrder) << i;
        EXPECT_EQ(topping->getPosition(), UIBlockPuzzleNode::cellCentre(static_cast<int>(expected[i].anchor.x),
                                                                        static_cast<int>(expected[i].anchor.y)));
    }
    EXPECT_FALSE(node->isOverlapSameTopping(node->toppings()[1])) << "other kinds may overlap";

    toppings().removeLastTopping();
    EXPECT_EQ(node->toppings().size(), 2u);
    toppings().reset();
    EXPECT_TRUE(node->toppings().empty());
    // The count is back to the board without toppings, so reset also takes their sprites off the
    // node.
    EXPECT_EQ(node->getChildrenCount(), 1u + 16u + 2u) << "the base, the markers and the pieces";
}

TEST_F(BoardToppingsTest, DraggingSnapsToTheCellUnderTheFingerWhereTheToppingFits) {
    // A new topping starts on (2, 2), so that anchor in a row marked as an edge or outside means
    // the drag was refused. The board reaches 256 units from its centre at (320, 480), and its
    // edges at x = 576 and y = 224 already count as outside. A square's anchor is its lower left
    // cell: (0, 2) would need a row above the board and (1, 3) a column past the right.
    const struct {
        const char* name;
        int topping;
        engine::Vec2 point;
        engine::Vec2 anchor;
    } cases[] = {
        {"a cell", kSingle, onScreen(0, 0), {0, 0}},
        {"the last cell", kSingle, onScreen(3, 3) + engine::Vec2(63, -63), {3, 3}},
        {"the very bottom edge", kSingle, {320, 224}, {2, 2}},
        {"below the board", kSingle, {320, 200}, {2, 2}},
        {"left of the board", kSingle, {40, 500}, {2, 2}},
        {"the right edge", kSingle, {576, 500}, {2, 2}},
        {"right of the board", kSingle, {600, 500}, {2, 2}},
        {"above the board", kSingle, {320, 760}, {2, 2}},
        {"two cells wide and high, at the top", kSquare, onScreen(0, 2), {2, 2}},
        {"two cells wide, at the right", kSquare, onScreen(1, 3), {2, 2}},
        {"two cells, lower left", kSquare, onScreen(3, 0), {3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case with an empty board; a topping left from the case before could be a twin
        // and shift the starting cell.
        toppings().reset();
        toppings().addTopping(c.topping);
        // Placing mode is what shows the markers checked at the end of the loop; the drag itself
        // also works without it, as the twin test shows.
        toppings().setEnabledMovingTopping(true);
        toppings().changeToppingPosition(c.point);
        EXPECT_EQ(active()->getPosIndex(), c.anchor);
        const int row = static_cast<int>(c.anchor.x);
        const int column = static_cast<int>(c.anchor.y);
        EXPECT_EQ(active()->getPosition(), UIBlockPuzzleNode::cellCentre(row, column));
        EXPECT_EQ(active()->getLocalZOrder(), UIBlockPuzzleNode::cellZOrder(row) + active()->getPlaceOrder());
        EXPECT_TRUE(node->cellMarker(row, column)->isVisible());
    }
}

TEST_F(BoardToppingsTest, ATwinMayNotBeDraggedOntoItsTwin) {
    toppings().addTopping(kSquare);
    toppings().addTopping(kSquare);
    EXPECT_EQ(active()->getPosIndex(), engine::Vec2(1, 2)) << "no further search: it overlaps there too";
    toppings().changeToppingPosition(onScreen(3, 0));
    EXPECT_EQ(active()->getPosIndex(), engine::Vec2(3, 0));
    // From (2, 1) the square would cover columns 1 and 2 of rows 1 and 2, while its twin holds
    // columns 2 and 3. A refused drag keeps the last good cell, here (3, 0), rather than going
    // back to the start.
    toppings().changeToppingPosition(onScreen(2, 1));
    EXPECT_EQ(active()->getPosIndex(), engine::Vec2(3, 0)) << "(2, 1) shares cells (1, 2) and (2, 2)";
    EXPECT_EQ(active()->getPosition(), UIBlockPuzzleNode::cellCentre(3, 0));
    // Columns 0 and 1 share no cell with the twin, though both squares use row 1.
    toppings().changeToppingPosition(onScreen(1, 0));
    EXPECT_EQ(active()->getPosIndex(), engine::Vec2(1, 0)) << "side by side";
}

TEST_F(BoardToppingsTest, WhilePlacingOnlyTheActiveToppingAndWhatLiesUnderItStayBright) {
    toppings().addTopping(kSingle); // stays at (2, 2), under the square's footprint
    // Lands on (1, 2) above its twin, then is dragged to (0, 0) so that it lies outside the
    // square's footprint.
    toppings().addTopping(kSingle);
    toppings().changeToppingPosition(onScreen(0, 0));
    toppings().addTopping(kSquare); // active: rows 1-2, columns 2-3
    toppings().setEnabledMovingTopping(true);

    const auto gray = engine::Color3B::GRAY;
    const auto white = engine::Color3B::WHITE;
    EXPECT_EQ(node->pieceAt(1, 2)->getColor(), white) << "under the active topping";
    EXPECT_EQ(node->pieceAt(0, 0)->getColor(), gray);
    EXPECT_EQ(node->toppings()[0]->getColor(), white) << "a topping under the active one";
    EXPECT_EQ(node->toppings()[1]->getColor(), gray);
    EXPECT_EQ(active()->getColor(), white);
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            // Exactly the four cells of the active square are marked: rows 1 and 2, columns 2 and
            // 3.
            EXPECT_EQ(node->cellMarker(row, column)->isVisible(), (row == 1 || row == 2) && column >= 2)
                << row << "," << column;
        }
    }

    // Leaving placing mode undoes the dimming and hides the markers.
    toppings().setEnabledMovingTopping(false);
    EXPECT_EQ(node->pieceAt(0, 0)->getColor(), white);
    EXPECT_EQ(node->toppings()[1]->getColor(), white);
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        EXPECT_FALSE(node->cellMarker(cell / 4, cell % 4)->isVisible());
    }
}

TEST(BoardToppingsWithoutMarkers, WithoutTheMarkerPictureToppingsStayPut) {
    BoardViewRig board;
    // Drops the frames the rig registered and puts back just the single topping's picture. This
    // has to come before setUp, so that the view is built without the marker picture.
    engine::SpriteFrameCache::getInstance().reset();
    BoardViewRig::addFrame("topping_00.png", 120, 120);
    UIBlockPuzzleNode* node = board.setUp();
    ASSERT_NE(node, nullptr);
    node->addTopping(kSingle);
    // Calls the view directly. The point is a valid cell, so a topping still on (2, 2) shows that
    // the move was refused for want of markers.
    node->moveLastTopping(onScreen(0, 0));
    EXPECT_EQ(node->toppings().back()->getPosIndex(), engine::Vec2(2, 2));
}
