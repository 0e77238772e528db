/*
 * Checks how foods are chosen and bought from the recipe panel during a game, and that the
 * pictures needed exist in each of four languages. The fixture only prepares stored values; a test
 * may add purchases or a stored selection and then calls start(), so the scene opens with them in
 * place. From there the path is panel, food select page and, for a food not yet bought, the
 * buy-food page on top. Results are read from the piece manager, the board view and the names of
 * the button images.
 */
#include "scenes/GameSceneRig.h"

#include "board/FrameNames.h"
#include "board/PieceImage.h"
#include "pages/UIPopupGameSelectPiecePage.h"
#include "pages/UIPopupShopBuyPiecePage.h"

#include "engine/core/Sprite.h"

using namespace GameConstant;

namespace {

// The recipe panel opened and one level's food tapped, as a player does: the food select page.
UIPopupGameSelectPiecePage* openFoodSelect(GameSceneRig& game, GameScene* scene, int level) {
    // The panel and the page each get 0.35 seconds to open before they are used. The result is
    // null if the page did not open, for instance because the level's button is disabled, so
    // callers that use it check it first.
    game.tapNode(scene->getRecipeButton());
    game.rig().advance(0.35);
    game.tapNode(scene->getRecipeFoodButton(level));
    game.rig().advance(0.35);
    return scene->getFoodSelectPage();
}

class GameSceneRecipe : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
        // Level 4 as the highest reached makes levels 1 to 4 changeable and leaves the later ones
        // disabled.
        DataManager::getInstance().saveData("KEY_GAME_HIGHEST_NUM_LEVEL", 4, true);
        game.manager().reloadData();
    }
    // Kept apart from SetUp() so that a test can still change stored values or buy foods before
    // the scene exists.
    GameScene* start() {
        GameScene* scene = game.start();
        game.settle();
        game.waitForBanners();
        return scene;
    }
    // A level-3 food other than the first, and whether it is bought.
    int otherLevel3Food() { return game.manager().getPieceManager()->getPieceIndexList(3, false).at(1); }

    GameSceneRig game;
};

} // namespace

TEST_F(GameSceneRecipe, OnlyTheLevelsReachedCanChangeAndAChosenFoodChangesTheBoardAtOnce) {
    GameScene* scene = start();
    const int food = otherLevel3Food();
    // Bought in advance, so that tapping the food chooses it instead of offering it for sale.
    game.manager().getPieceManager()->buy(food);
    game.tapNode(scene->getRecipeButton());
    game.rig().advance(0.35);
    ASSERT_NE(scene->getRecipePanel(), nullptr);
    EXPECT_LE(scene->getRecipePanel()->getPositionY() + 220, Game::SCREEN_SIZE.height);
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(scene->getRecipeFoodButton(level)->isEnabled(), level <= 4) << level;
        EXPECT_FLOAT_EQ(scene->getRecipeFoodButton(level)->getScale(), 0.65f);
    }
    // A level-3 piece on the board, then the level-3 food changed through the food select page.
    scene->getBoardView()->putPiece(0, 0, 3, false);
    game.tapNode(scene->getRecipeFoodButton(3));
    game.rig().advance(0.35);
    UIPopupGameSelectPiecePage* page = scene->getFoodSelectPage();
    ASSERT_NE(page, nullptr);
    SmartButton* choice = page->getFoodButtons().at(1);
    game.tapNode(choice);
    EXPECT_EQ(page->getHighlightedFood(), food);
    game.tapNode(page->getOkButton());
    // The tap moved the highlight; after OK the choice must have reached the manager, the piece
    // already lying on the board and the panel's own button.
    EXPECT_EQ(game.manager().getPieceManager()->getCurrPieceIndex(3), food);
    EXPECT_EQ(scene->getBoardView()->pieceAt(0, 0)->getPieceData()->getIndex(), food);
    // The number is padded to two digits: food 7 would give food_s_07.png.
    EXPECT_EQ(scene->getRecipeFoodButton(3)->getCurrentImage()->getName(), FrameNames::format("food_s_%02d.png", food));
    EXPECT_EQ(scene->getFoodSelectPage(), nullptr);

    // A tap beside the panel closes it.
    game.rig().advance(0.35);
    game.rig().tap({320, 300});
    EXPECT_FALSE(scene->getRecipePanel()->isVisible());
    EXPECT_FALSE(scene->getDummyButton()->isVisible());
    EXPECT_NO_MISSING_ASSETS(game.rig());
}

TEST_F(GameSceneRecipe, ALockedFoodAsksForTheBuyFoodPageAndLeavesTheSelection) {
    GameScene* scene = start();
    UIPopupGameSelectPiecePage* page = openFoodSelect(game, scene, 3);
    ASSERT_NE(page, nullptr);
    // Remembered before the tap on the locked food, because the highlight must still be on the
    // same food afterwards.
    const int before = page->getHighlightedFood();
    game.tapNode(page->getFoodButtons().at(1));
    EXPECT_EQ(page->getHighlightedFood(), before) << "a dark food is offered for sale, not chosen";
    ASSERT_NE(scene->getBuyFoodPage(), nullptr);
    const int offered = scene->getBuyFoodPage()->getIndex();
    // A food button carries the index of its food as its tag, which ties the page's offer to the
    // button that was tapped.
    EXPECT_EQ(offered, page->getFoodButtons().at(1)->getTag());
    EXPECT_FALSE(page->isVisible()) << "set aside while the buy-food page is open";
    const int coins = game.manager().getCoin();
    game.manager().addCoin(100000);
    scene->shopPieceBuyBtnCallback(offered);
    EXPECT_TRUE(game.manager().getPieceManager()->hasBoughtPiece(offered));
    // Less than the balance plus the 100000 added means that something was paid, without tying the
    // test to the price.
    EXPECT_LT(game.manager().getCoin(), coins + 100000);
    scene->shopPieceCloseBtnCallback(nullptr);
    EXPECT_TRUE(page->isVisible());
    // The button's picture has to be renewed after the purchase; otherwise the food would still
    // look locked.
    EXPECT_EQ(page->getFoodButtons().at(1)->getCurrentImage()->getName(),
              FrameNames::format("food_s_%02d.png", offered));
}

TEST_F(GameSceneRecipe, AStoredSelectionOfAnotherLevelShowsTheLevelsDefaultFood) {
    // The key counts levels from zero, so suffix 2 is the selection of level 3. Food 40 does not
    // belong to that level, and the page is expected to fall back to food 2.
    DataManager::getInstance().saveData("KEY_GAME_SELECT_PIECE_2", 40, true);
    game.manager().reloadData();
    GameScene* scene = start();
    UIPopupGameSelectPiecePage* page = openFoodSelect(game, scene, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getHighlightedFood(), 2);
    game.tapNode(page->getOkButton());
    // OK without another choice stores the fallback, so the unfitting selection is replaced and
    // not merely hidden.
    EXPECT_EQ(game.manager().getPieceManager()->getCurrPieceIndex(3), 2);
    EXPECT_EQ(game.manager().getPieceManager()->getPieceData(2)->getLevel(), 3);
}

TEST(GameSceneLanguages, NoScreenOfAGameMissesAPictureInAnyLanguage) {
    for (const int language : {ENGLISH, JAPANESE, CHINESE_SIMPLIFIED, CHINESE_TRADITIONAL}) {
        GameSceneRig game(language);
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
        // Level 11 unlocks the level 5 button that is tapped below; with a lower value the food
        // select page might not open.
        DataManager::getInstance().saveData("KEY_GAME_HIGHEST_NUM_LEVEL", 11, true);
        game.manager().reloadData();
        GameScene* scene = game.start();
        game.settle();
        game.waitForBanners();
        openFoodSelect(game, scene, 5);
        // The page and then the panel are closed again, so that neither lies over the buttons that
        // finish the game.
        scene->pieceSelectCloseBtnCallback(nullptr);
        game.rig().advance(0.35);
        game.rig().tap({320, 300});
        game.finishByButtons();
        game.rig().advance(1.0);
        EXPECT_NE(scene->getResultPage(), nullptr);
        SCOPED_TRACE(language);
        EXPECT_NO_MISSING_ASSETS(game.rig());
    }
}
