/*
 * Checks where a topping sits on the 4 by 4 board and which picture it shows, using toppings built
 * from hand-made data. The last pair in the data is the footprint, width then height, and the
 * given cell is its bottom left corner. A topping keeps its old cell when a new one would push the
 * footprint off the grid, so the checks read the cell back after each attempt.
 */
#include "BoardViewRig.h"

#include "board/ToppingImage.h"
#include "model/ToppingData.h"

#include "engine/core/Sprite.h"

#include <set>

namespace {

class ToppingImageTest : public ::testing::Test {
protected:
    BoardViewRig board;
};

} // namespace

TEST_F(ToppingImageTest, TheFootprintGrowsUpAndRightFromTheAnchor) {
    const ToppingData square(4, 2, 800, "", "", {64, 0}, {2, 2});
    ToppingImage* topping = ToppingImage::create(&square, 1, 2);
    ASSERT_NE(topping, nullptr);
    std::set<std::pair<int, int>> covered;
    // The scan goes one cell past the board on each side, so a footprint that spilled over the
    // edge would show up in the set. Row 0 is the top: from row 1, a height of 2 reaches up to row
    // 0.
    for (int row = -1; row <= 4; ++row) {
        for (int column = -1; column <= 4; ++column) {
            if (topping->isInPos(row, column)) {
                covered.insert({row, column});
            }
        }
    }
    EXPECT_EQ(covered, (std::set<std::pair<int, int>>{{0, 2}, {0, 3}, {1, 2}, {1, 3}}));
}

TEST_F(ToppingImageTest, AnAnchorIsValidWhenTheFootprintStaysOnTheGrid) {
    const ToppingData single(0, 3, 0, "", "", {0, 0}, {1, 1});
    const ToppingData square(4, 2, 800, "", "", {64, 0}, {2, 2});
    const ToppingData tall(3, 9, 500, "", "", {0, 0}, {1, 2});
    const struct {
        const ToppingData* data;
        int row, column;
        bool valid;
    } cases[] = {
        {&square, 1, 2, true},   {&square, 0, 2, false},  {&square, 1, 3, false},
        {&square, 3, 0, true},   {&tall, 0, 0, false},    {&tall, 1, 3, true},
        {&single, -1, 0, false}, {&single, 0, -1, false}, {&single, 0, 4, false},
    };
    for (const auto& c : cases) {
        // The start cell (2, 0) is valid for each footprint in the table and is not tried by a
        // case, so reading it back proves the refusal.
        ToppingImage* topping = ToppingImage::create(c.data, 2, 0);
        EXPECT_EQ(topping->isValidPos(c.row, c.column), c.valid) << c.row << "," << c.column;
        EXPECT_EQ(topping->setPosIndex(c.row, c.column), c.valid);
        EXPECT_EQ(topping->getPosIndex(), c.valid ? engine::Vec2(c.row, c.column) : engine::Vec2(2, 0));
    }
    ToppingImage* topping = ToppingImage::create(&single, 0, 0);
    for (int cell = 0; cell < GameConstant::BOARD_CELL_COUNT; ++cell) {
        EXPECT_TRUE(topping->isValidPos(cell / 4, cell % 4)) << cell;
    }
}

TEST_F(ToppingImageTest, ThePictureSitsOnTheCellWithItsOffset) {
    const ToppingData wide(2, 1, 300, "", "", {64, 0}, {2, 1});
    ToppingImage* topping = ToppingImage::create(&wide, 2, 2);
    EXPECT_EQ(topping->getPicture()->getSpriteFrame()->getName(), "topping_02.png");
    EXPECT_EQ(topping->getPicture()->getPosition(), engine::Vec2(64, 60 - 60));
    EXPECT_EQ(topping->getPicture()->getLocalZOrder(), 2005);
    EXPECT_TRUE(topping->isCascadeColorEnabled());
    EXPECT_EQ(ToppingImage::create(nullptr, 0, 0), nullptr);
}

TEST_F(ToppingImageTest, CopiesOfTheTwoVariantToppingShowEither) {
    const ToppingData variant(5, 6, 1000, "", "", {0, 0}, {1, 1});
    std::set<std::string> shown;
    // The data does not fix the variant, so names are gathered from twenty copies; too few could
    // miss one by chance.
    for (int copy = 0; copy < 20; ++copy) {
        shown.insert(ToppingImage::create(&variant, 2, 2)->getPicture()->getSpriteFrame()->getName());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"topping_05_00.png", "topping_05_01.png"}));
}
