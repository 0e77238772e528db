/*
 * Checks what a game scene does when a kept game is found in the settings, as after the app was
 * killed. The fixture builds a record, stores it and reloads the manager, since the record is
 * picked up on loading; the scene is started only after that. The record's stage decides where
 * play resumes: on the board, at the toppings or on the result page. Other tests go the opposite
 * way and check when a running game writes, updates or erases its record.
 */
#include "scenes/GameSceneRig.h"

#include "app/AppDelegate.h"
#include "model/KeptGame.h"
#include "pages/UIPopupGameResultPage.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"

#include "engine/core/Button.h"
#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/Sprite.h"

using namespace GameConstant;

namespace {

// A game scene started after a kill: the record is in the settings file when the manager loads.
class GameSceneResume : public ::testing::Test {
protected:
    // A record that fits the running manager: 0 is an empty cell, maxLevel equals the highest
    // level among the cells, and the recipe is the current one. The recipe array starts at zero,
    // so level 1 is stored in recipe[0].
    KeptGame record(KeptGame::Stage stage) {
        KeptGame kept;
        kept.cells = {2, 0, 1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1};
        kept.score = 1234;
        kept.maxLevel = 4;
        kept.stage = stage;
        for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
            kept.recipe[level - 1] = game.manager().getPieceManager()->getCurrPieceIndex(level);
        }
        return kept;
    }

    // Saving alone is not enough: the reload makes the manager read the record as it would on a
    // fresh launch.
    void keep(const KeptGame& kept) {
        DataManager::getInstance().saveData(GameManager::KEPT_GAME_KEY, kept.encode(), true);
        game.manager().reloadData();
    }

    // Decodes what is stored at the moment of the call, so tests call it again after each step.
    // The result is empty when there is no readable record, and the reason in problem is dropped.
    static std::optional<KeptGame> stored() {
        std::string problem;
        return KeptGame::decode(DataManager::getInstance().loadData(GameManager::KEPT_GAME_KEY, "", true), problem);
    }

    GameSceneRig game;
};

} // namespace

TEST_F(GameSceneResume, TheBoardComesBackWithoutTheOpeningOrTheTutorialAndPlaysOn) {
    const KeptGame kept = record(KeptGame::Stage::PLAYING);
    keep(kept);
    GameScene* scene = game.start();
    game.settle();
    // An exact match also proves that the resumed scene added no opening pieces.
    EXPECT_EQ(game.board().getLevelGrid(), kept.cells);
    EXPECT_EQ(game.manager().getCurrScore(), 1234);
    EXPECT_EQ(scene->getHeader()->getTargetScore(), 1234.0f);
    EXPECT_EQ(scene->getTutorialSprite(), nullptr) << "the tutorial is not done, yet a resumed game skips it";
    EXPECT_FALSE(scene->getDummyButton()->isVisible());
    EXPECT_TRUE(scene->getButtonBar()->isVisible());
    EXPECT_EQ(scene->getBoxCover()->getOpacity(), 0);

    ASSERT_TRUE(game.swipeAny());
    const auto after = stored();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->cells, game.board().getLevelGrid());
    EXPECT_NE(after->cells, kept.cells);
    // Not strictly greater, because a move that merges nothing leaves the score as it was.
    EXPECT_GE(after->score, 1234);
}

TEST_F(GameSceneResume, AStuckBoardOffersTheContinueOnlyWhenItWasNotUsed) {
    for (const bool used : {false, true}) {
        KeptGame kept = record(KeptGame::Stage::PLAYING);
        // A full checkerboard of 1s and 2s: no two neighbours are equal, so no move is possible.
        // There are eight of each, so a shuffle could still form pairs and a continue makes sense.
        kept.cells = {1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1};
        kept.maxLevel = 2;
        kept.continueUsed = used;
        keep(kept);
        GameScene* scene = game.start();
        game.rig().advance(2.5);
        // Exactly one of the two pages may appear. With the continue unused it is offered again;
        // once used, the game moves on to the toppings and the stored stage follows.
        EXPECT_EQ(scene->getContinuePage() != nullptr, !used) << "continue used: " << used;
        EXPECT_EQ(scene->getToppingPage() != nullptr, used) << "continue used: " << used;
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->stage, used ? KeptGame::Stage::TOPPING : KeptGame::Stage::PLAYING);
        if (!used) {
            scene->gameContinueConfirmBtnCallback(nullptr); // the continue page's confirm
            EXPECT_TRUE(stored()->continueUsed) << "a kill right after the continue would offer it again";
            EXPECT_EQ(stored()->cells, game.board().getLevelGrid());
        }
        // Removes this round's puzzle before the next record is stored and started.
        game.manager().removeBlockPuzzle();
    }
}

TEST_F(GameSceneResume, TheToppingStageComesBackWithItsToppings) {
    KeptGame kept = record(KeptGame::Stage::TOPPING);
    // The three numbers are topping 0, row 3 and column 1, as read back below.
    kept.toppings = {{0, 3, 1}};
    keep(kept);
    GameScene* scene = game.start();
    game.rig().advance(2.5);
    ASSERT_NE(scene->getToppingPage(), nullptr);
    EXPECT_EQ(game.manager().getBlockToppingManager()->getPlacedToppings(), std::vector<int>{0});
    // Starting at -1, which is no valid cell, shows that the values compared below were really
    // written by the call.
    int row = -1;
    int column = -1;
    ASSERT_TRUE(game.manager().getBlockToppingManager()->getToppingCell(0, row, column));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(game.manager().canMovePuzzle()) << "a decorated box takes no swipes";
}

TEST_F(GameSceneResume, PastTheFinishTheResultPageOpensAndNothingIsCountedAgain) {
    keep(record(KeptGame::Stage::FINISHED));
    // Read after the record is loaded and before the scene starts, so that any difference would
    // come from resuming.
    const int games = game.manager().getGameEndCount();
    const int coin = game.manager().getCoin();
    GameScene* scene = game.start();
    game.rig().advance(1.0);
    EXPECT_NE(scene->getResultPage(), nullptr);
    EXPECT_EQ(game.manager().getGameEndCount(), games);
    EXPECT_EQ(game.manager().getCoin(), coin);
    EXPECT_FALSE(stored()) << "the result page forgets the kept game";
}

TEST_F(GameSceneResume, TheTitleStartGoesStraightToTheLoadingSceneWithAKeptGame) {
    keep(record(KeptGame::Stage::PLAYING));
    auto* title = TitleScene::create();
    game.rig().runScene(title);
    game.rig().advance(0.5);
    game.tapNode(title->getStartButton());
    game.rig().advance(0.2);
    // Checked shortly after the tap, when the box selection would be open; the following second
    // leaves time for the change of scene.
    EXPECT_EQ(title->getGameSelectPage(), nullptr) << "the kept game's box is not chosen again";
    game.rig().advance(1.0);
    EXPECT_NE(dynamic_cast<LoadingScene*>(game.rig().scene()), nullptr);
}

TEST_F(GameSceneResume, TheLoadingSceneKeepsTheKeptGamesRecipeWhenTheRecipeIsDrawnEachGame) {
    PieceManager* pieces = game.manager().getPieceManager();
    for (int food = 0; food < PIECE_DATA_COUNT; ++food) {
        // With only one food owned at a level, a draw could not change the recipe and the test
        // would pass without proving anything.
        pieces->buy(food); // a choice at every level
    }
    game.manager().setRandomPiece(true);
    const KeptGame kept = record(KeptGame::Stage::PLAYING);
    keep(kept);
    auto* loading = LoadingScene::create();
    game.rig().runScene(loading);
    game.rig().advance(LoadingScene::WAIT_SECONDS + 0.1);
    EXPECT_FALSE(loading->getCheckBoxOn()->isVisible()) << "no recipe draw to switch for a kept game";
    game.tapNode(loading->getStartButton());
    game.rig().advance(LoadingScene::FADE_SECONDS + 0.05);
    EXPECT_NE(game.scene(), nullptr);
    // Asked for again, because keep() has reloaded the manager since the pointer was first taken.
    pieces = game.manager().getPieceManager();
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(pieces->getCurrPieceIndex(level), kept.recipe[level - 1]) << "level " << level;
    }
}

TEST_F(GameSceneResume, AGameLeftForTheTitleIsNotResumedAfterARestart) {
    DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
    GameScene* scene = game.start();
    game.settle();
    // The move creates the record whose removal is checked further down; without it, the test
    // could pass with nothing ever stored.
    ASSERT_TRUE(game.swipeAny());
    ASSERT_TRUE(stored()) << "the move is kept";
    game.waitForBanners();
    game.tapNode(scene->getHeader()->getMenuButton());
    game.rig().advance(0.4);
    ASSERT_NE(scene->getMenuPage(), nullptr);
    scene->menuTopBtnCallback(nullptr); // the game menu's top button
    game.rig().advance(0.5);
    EXPECT_FALSE(stored());
    // Stands in for the restart: the manager loads the settings anew and must find no game to
    // resume.
    game.manager().reloadData();
    EXPECT_EQ(game.manager().getKeptGame(), nullptr);
}

TEST_F(GameSceneResume, GoingToTheBackgroundKeepsARecipeChosenSinceTheLastMove) {
    PieceManager* pieces = game.manager().getPieceManager();
    const std::vector<int> levelTwo = pieces->getPieceIndexList(2, false);
    ASSERT_GE(levelTwo.size(), 2u);
    pieces->buy(levelTwo[1]);
    game.start();
    game.settle();
    ASSERT_TRUE(game.swipeAny());
    pieces->setSelectedPiece(levelTwo[1], 2); // as the food select page's OK does
    // The choice alone has not touched the record, which still holds the food from the last move.
    // recipe[1] is level 2. This makes sure that the change seen below comes from going to the
    // background.
    ASSERT_NE(stored()->recipe[1], levelTwo[1]);
    AppDelegate app;
    app.applicationDidEnterBackground();
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->recipe[1], levelTwo[1]);
    EXPECT_EQ(stored()->cells, game.board().getLevelGrid());
    // A kill from here on loses nothing: the file itself holds the record.
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    std::string onDisk;
    // Reads the file directly instead of asking the settings object, whose values in memory would
    // look right even if nothing had been written out.
    ASSERT_EQ(engine::FileLayer::system().read(settings.getFilePath(), onDisk), engine::FileLayer::ReadResult::Ok);
    EXPECT_EQ(engine::SettingsFormat::parse(onDisk).entries[GameManager::KEPT_GAME_KEY],
              settings.getStringForKey(GameManager::KEPT_GAME_KEY));
}
