/*
 * Checks that ShopManager sells boxes, cloths, foods and toppings through one buyItem call, which
 * returns the price, or 0 when nothing was bought. The shop works on the piece and topping
 * managers handed to it, so these are created first and afterwards show what was bought through
 * it.
 */
#include "model/ShopManager.h"

#include "ModelSandbox.h"

#include <gtest/gtest.h>

using namespace GameConstant;

TEST(ShopManager, FreshInstallOwnsTheFreeBoxAndClothAndPurchasesSurviveARestart) {
    ModelSandbox sandbox;
    {
        PieceManager pieces;
        ToppingManager toppings;
        ShopManager shop(pieces, toppings);
        EXPECT_EQ(shop.getLunchBoxIndexList(true), std::vector<int>{0});
        EXPECT_EQ(shop.getLunchMatIndexList(false), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(shop.getToppingIndexList(false), toppings.getIndexList(false));

        EXPECT_EQ(shop.buyItem(LUNCH_BOX, 2), 2000);
        EXPECT_EQ(shop.buyItem(LUNCH_MAT, 4), 500);
        EXPECT_EQ(shop.buyItem(PIECE, 12), pieces.getPieceData(12)->getPrice());
        EXPECT_EQ(shop.buyItem(TOPPING, 5), toppings.getToppingData(5)->getPrice());
    }
    // The first three managers are gone by now, so the new ones have to learn of the purchases
    // from the file.
    sandbox.restart();
    PieceManager pieces;
    ToppingManager toppings;
    ShopManager shop(pieces, toppings);
    EXPECT_EQ(shop.getLunchBoxIndexList(true), (std::vector<int>{0, 2}));
    EXPECT_EQ(shop.getLunchMatIndexList(true), (std::vector<int>{0, 4}));
    EXPECT_TRUE(pieces.hasBoughtPiece(12));
    EXPECT_EQ(shop.getToppingIndexList(true), (std::vector<int>{0, 1, 5}));
}

TEST(ShopManager, UnknownItemsAndIndicesOutOfRangeBuyNothing) {
    ModelSandbox sandbox;
    PieceManager pieces;
    ToppingManager toppings;
    ShopManager shop(pieces, toppings);
    // A result of 0 alone would not prove that nothing was saved, so the stored entries are
    // compared as well.
    const auto before = ModelSandbox::storedEntries();
    struct Case {
        ItemType type;
        int index;
    };
    for (const Case c : {Case{LUNCH_BOX, 4},
                         {LUNCH_BOX, -1},
                         {LUNCH_MAT, -1},
                         {LUNCH_MAT, 7},
                         {PIECE, 33},
                         {TOPPING, 7},
                         {static_cast<ItemType>(4), 0}}) {
        EXPECT_EQ(shop.buyItem(c.type, c.index), 0) << c.type << " " << c.index;
    }
    EXPECT_EQ(ModelSandbox::storedEntries(), before);
    EXPECT_FALSE(shop.hasBoughtLunchBox(4));
    EXPECT_FALSE(shop.hasBoughtLunchMat(-1));
}
