/*
 * Plays one first game from the opening of the box through tutorial, game over, toppings and
 * wrapping to the result page, then starts the next one. Input goes in as taps, drags and keys,
 * except that the continue page is ended through its callback. The test is one long timeline on a
 * single clock: each wait builds on the waits before it, so a changed duration shifts the checks
 * that follow. The score kept at the game over is what the result page and the saved values are
 * compared with. At the end two scenes are turned into text, to show that a retry leaves nothing
 * behind from the game before.
 */
#include "scenes/GameSceneRig.h"

#include "board/ToppingImage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupToppingPage.h"
#include "pages/UIPopupToppingResetPage.h"
#include "storage/DataManager.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <sstream>

using namespace GameConstant;

namespace {

// The scene's subtree as lines of kind, z, position, opacity, colour and visibility, leaving out what
// a game draws at random (the board's pieces) and what depends on earlier games (notice banners).
void describe(const engine::Node& node, int depth, std::ostringstream& out) {
    const engine::Color3B colour = node.getColor();
    // The depth becomes the indentation, so the same nodes nested differently give different text.
    // The type name varies between compilers, which does no harm because both texts come from the
    // same run. The action count reveals an animation still running in one scene but not in the
    // other.
    out << std::string(static_cast<size_t>(depth), ' ') << typeid(node).name() << " z" << node.getLocalZOrder() << " "
        << node.describe() << " o" << int(node.getOpacity()) << " c" << int(colour.r) << "," << int(colour.g) << ","
        << int(colour.b) << " actions" << node.getNumberOfRunningActions() << "\n";
    // The node's own line is already written here, so a board or banner layer that is out of place
    // still shows up as a difference; only its children are left out. The notice layer is
    // recognised by its z order alone, so another node given that z order would lose its children
    // from the text too.
    if (dynamic_cast<const UIBlockPuzzleNode*>(&node) != nullptr || node.getLocalZOrder() == NoticeLayer::Z_ORDER) {
        return;
    }
    for (const engine::Node* child : node.getChildren()) {
        describe(*child, depth + 1, out);
    }
}

std::string shape(const engine::Node& scene) {
    std::ostringstream out;
    describe(scene, 0, out);
    return out.str();
}

int storedInt(const char* key) {
    // The fallback is -1, which none of the scores, counts or coin totals expected below can be,
    // so a value that was not saved cannot pass for a zero.
    return DataManager::getInstance().loadData(key, -1, true);
}

} // namespace

TEST(GameSceneWholeGame, FromTheOpeningOfTheBoxToTheNextGame) {
    GameSceneRig game;
    // Run by hand instead of with start(), which waits out the whole opening and would leave no
    // moment to look at the scene 0.3 seconds in.
    GameScene* scene = GameScene::create();
    game.rig().runScene(scene);
    game.rig().advance(0.3);
    EXPECT_TRUE(scene->getDummyButton()->isVisible()) << "nothing is touched while the box opens";
    EXPECT_EQ(game.board().getView(), nullptr);
    game.rig().advance(GameSceneRig::OPENING_SECONDS - 0.3);
    ASSERT_NE(scene->getBoardView(), nullptr);
    EXPECT_EQ(scene->getBoardView()->getPosition(), engine::Vec2(320, 455));
    EXPECT_EQ(game.board().getPieceCount(), 2);
    EXPECT_TRUE(scene->getButtonBar()->isVisible());
    EXPECT_FLOAT_EQ(scene->getHeader()->getPositionY(), Game::SCREEN_SIZE.height - UIHeaderNode::HEIGHT / 2);

    // The tutorial of the first game: a new picture on each of three swipes, gone on the fourth. The
    // header and the buttons are covered meanwhile.
    ASSERT_NE(scene->getTutorialSprite(), nullptr);
    EXPECT_EQ(scene->getTutorialSprite()->getSpriteFrame()->getName(), "tutorial_00.png");
    game.tapNode(scene->getFinishButton());
    game.tapNode(scene->getHeader()->getMenuButton());
    EXPECT_EQ(scene->getDialog(), nullptr);
    // The board's position on the screen is where the tutorial swipes begin, and later the drag of
    // the topping.
    const engine::Vec2 board = scene->getBoardPosition();
    game.settle();
    // Left, down, right and up by 150 units; y grows upwards, so the negative y is the downward
    // stroke.
    const engine::Vec2 strokes[] = {{-150, 0}, {0, -150}, {150, 0}, {0, 150}};
    for (int swipe = 0; swipe < 4; ++swipe) {
        game.rig().drag(board, board + strokes[swipe]);
        game.settle();
        if (swipe < 3) {
            ASSERT_NE(scene->getTutorialSprite(), nullptr);
            // The tag counts the swipes made: 1 after the first, 2 after the second, 3 after the
            // third. The fourth removes the sprite, which is why the loop checks only the first
            // three.
            EXPECT_EQ(scene->getTutorialSprite()->getTag(), swipe + 1);
        }
    }
    EXPECT_EQ(scene->getTutorialSprite(), nullptr);
    EXPECT_FALSE(scene->getDummyButton()->isVisible());
    EXPECT_TRUE(DataManager::getInstance().loadData(GameScene::TUTORIAL_DONE_KEY, false, true));

    // Play on with the arrow keys; the header rolls to every new total.
    EXPECT_GT(game.playUntilOver(), 0);
    // playUntilOver() also stops at 3000 swipes or when no direction moves, so its return alone
    // does not prove that the game ended.
    ASSERT_TRUE(game.manager().isEndGame());
    // Read here, while this game's score is final, and used further down for the result page, the
    // best score and the points.
    const int score = game.manager().getCurrScore();
    game.rig().advance(0.5);
    EXPECT_FLOAT_EQ(scene->getHeader()->getShownScore(), static_cast<float>(score));

    // The first game over offers a continue; ending the game there goes on to the toppings.
    ASSERT_NE(scene->getContinuePage(), nullptr);
    game.rig().advance(0.35);
    scene->getContinuePage()->endGameBtnCallback(nullptr);
    EXPECT_TRUE(scene->getDummyButton()->isVisible());
    game.rig().advance(2.2 + 0.35);
    UIPopupToppingPage* toppings = scene->getToppingPage();
    ASSERT_NE(toppings, nullptr);
    EXPECT_TRUE(toppings->isVisible());
    EXPECT_FALSE(scene->getButtonBar()->isVisible());
    EXPECT_EQ(scene->getBoardView()->baseImage()->getOpacity(), 0);
    ASSERT_FALSE(toppings->getToppingButtons().empty());

    // Place a topping, drag it, keep it.
    SmartButton* first = toppings->getToppingButtons().front();
    // The tag of a topping button is the number that getPlacedToppings() lists once the topping is
    // kept.
    const int firstTopping = first->getTag();
    game.tapNode(first);
    UIDialogNode* dialog = scene->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(toppings->isVisible());
    EXPECT_EQ(scene->getBackground()->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(scene->getCloth()->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(scene->getBoxBase()->getColor(), engine::Color3B::GRAY);
    game.rig().advance(0.35);
    // The tap has already put the topping on the board, before the dialog is confirmed; the newest
    // one is last in the list.
    const ToppingImage* placed = scene->getBoardView()->toppings().back();
    const engine::Vec2 before = placed->getPosition();
    game.rig().drag(board, board + engine::Vec2{-250, -250});
    EXPECT_NE(placed->getPosition(), before) << "the topping follows the finger around the dialog";
    game.tapNode(dialog->getConfirmButton());
    EXPECT_EQ(scene->getBackground()->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(toppings->isVisible());
    EXPECT_EQ(game.manager().getBlockToppingManager()->getPlacedToppings(), std::vector<int>{firstTopping});

    // Take one back.
    game.rig().advance(0.35);
    game.tapNode(first);
    game.rig().advance(0.35);
    // Cancelling removes only the second copy, so the list still holds the first one and the
    // button can be tapped again.
    game.tapNode(scene->getDialog()->getCancelButton());
    EXPECT_EQ(game.manager().getBlockToppingManager()->getPlacedToppings(), std::vector<int>{firstTopping});
    // A topping placed twice cannot be placed again until the reset.
    game.rig().advance(0.35);
    game.tapNode(first);
    game.rig().advance(0.35);
    // This confirms the second copy, which reaches the limit of two. The cancelled copy did not
    // count towards it, or the tap before this would have had no effect.
    game.tapNode(scene->getDialog()->getConfirmButton());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(toppings->getNotices().front()->isVisible());
    game.rig().advance(0.35);
    // The page's cancel button clears nothing by itself: it brings up a reset page, and the
    // confirm button there empties the placed list and the board.
    game.tapNode(toppings->getCancelButton());
    game.rig().advance(0.35);
    ASSERT_NE(toppings->getResetPage(), nullptr);
    game.tapNode(toppings->getResetPage()->getConfirmButton());
    EXPECT_TRUE(game.manager().getBlockToppingManager()->getPlacedToppings().empty());
    EXPECT_TRUE(scene->getBoardView()->toppings().empty());
    EXPECT_TRUE(first->isEnabled());
    game.rig().advance(0.35);
    game.tapNode(first);
    game.rig().advance(0.35);
    game.tapNode(scene->getDialog()->getConfirmButton());
    game.rig().advance(0.35);

    // Complete: the box closes, is wrapped and opens again.
    game.tapNode(toppings->getCompleteButton());
    game.rig().advance(0.35);
    ASSERT_NE(toppings->getDialog(), nullptr);
    game.tapNode(toppings->getDialog()->getConfirmButton());
    // The page goes and the game is counted at once on the confirm, before the closing animation
    // has run.
    EXPECT_EQ(scene->getToppingPage(), nullptr);
    EXPECT_EQ(game.manager().getGameEndCount(), 1);
    // Taken before the animation moves the cover, because its landing place is checked as 200
    // units below this.
    const float coverY = scene->getBoxCover()->getPositionY();
    // The waits from here add up from the confirm tap: 0.7, 1.5, 2.3, 3.1, 3.9, 4.7 and 5.5
    // seconds. Each stop falls between two stages of the animation, so a new wait in between would
    // move the later ones.
    game.rig().advance(0.7);
    EXPECT_EQ(scene->getCloth()->getOpacity(), 0);
    game.rig().advance(0.8);
    EXPECT_EQ(scene->getBoxSide()->getOpacity(), 255);
    EXPECT_EQ(scene->getBoxSideBack()->getOpacity(), 255);
    game.rig().advance(0.8);
    EXPECT_FLOAT_EQ(scene->getBoxCover()->getPositionY(), coverY - 200);
    EXPECT_EQ(scene->getBoxCover()->getOpacity(), 255);
    game.rig().advance(0.8);
    EXPECT_EQ(scene->getFinishCloth()->getOpacity(), 255);
    EXPECT_FALSE(scene->getFinishEffect()->isVisible());
    game.rig().advance(0.8); // 3.9
    EXPECT_TRUE(scene->getFinishEffect()->isVisible());
    EXPECT_FALSE(scene->getBoxCover()->isVisible());
    EXPECT_FALSE(scene->getFinishCloth()->isVisible());
    EXPECT_EQ(AudioManager::getInstance().getBgmFile(), GameScene::FINISH_MUSIC);
    EXPECT_FALSE(scene->getNextButton()->isVisible());
    // Taps and the back key during the animation change nothing.
    game.rig().tap({320, 500});
    game.key(engine::KeyCode::Back);
    game.rig().advance(0.8); // 4.7
    EXPECT_EQ(scene->getDummyButton()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(scene->getCheersSprite()->getPositionY(), scene->getNextButton()->getPositionY() + 100);
    EXPECT_FALSE(scene->getNextButton()->isVisible());
    game.rig().advance(0.8); // 5.5
    EXPECT_TRUE(scene->getNextButton()->isVisible());
    EXPECT_EQ(scene->getReviewPage(), nullptr) << "the review prompt is for the third game";

    // Next: the result page with the score and the best-score stamp.
    game.tapNode(scene->getNextButton());
    // At 1.5 seconds the result page is there but the stamp is still hidden; it shows by 1.9 and
    // has reached its resting place by 2.4.
    game.rig().advance(1.5);
    UIPopupGameResultPage* result = scene->getResultPage();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getScoreLabel()->getString(), std::to_string(score));
    EXPECT_EQ(result->getRankLabel()->getString(), "---");
    EXPECT_FALSE(result->getBestStamp()->isVisible());
    game.rig().advance(0.3 + 0.1);
    EXPECT_TRUE(result->getBestStamp()->isVisible());
    game.rig().advance(0.5);
    EXPECT_EQ(result->getBestStamp()->getPosition(), engine::Vec2(165, 160));
    // Points are a tenth of the score in whole numbers, so a score of 1234 would give 123pt. The
    // same amount is the whole saved coin total below, as this player started with none.
    EXPECT_EQ(result->getPointLabel()->getString(), std::to_string(score / 10) + "pt");
    EXPECT_FLOAT_EQ(scene->getHeader()->getPositionY(), Game::SCREEN_SIZE.height - UIHeaderNode::HEIGHT / 2);
    EXPECT_TRUE(game.sandbox().logged("bridge.showAdmobInterstitial").empty()) << "the first game shows none";

    EXPECT_EQ(storedInt("KEY_GAME_HIGHEST_SCORE"), score);
    EXPECT_EQ(storedInt("KEY_GAME_END_COUNT"), 1);
    EXPECT_EQ(storedInt("KEY_GAME_COIN"), score / 10);
    EXPECT_EQ(game.manager().getPendingAchievements().size(), 0u) << "announced during the finish animation";
    EXPECT_NO_MISSING_ASSETS(game.rig());

    // Play again: a new game scene, in the state of a fresh one.
    GameScene* next = game.playAgain();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, scene);
    EXPECT_EQ(next->getTutorialSprite(), nullptr) << "the tutorial has been done";
    EXPECT_EQ(game.board().getPieceCount(), 2);
    EXPECT_TRUE(game.manager().getBlockToppingManager()->getPlacedToppings().empty());
    // Kept as text, so the comparison does not need this scene after it has been replaced.
    const std::string played = shape(*next);
    game.rig().director().replaceScene(GameScene::create());
    game.rig().step();
    // Gives the fresh scene its full opening, as playAgain() did for the other one, so that both
    // are described at rest.
    game.rig().advance(GameSceneRig::OPENING_SECONDS);
    EXPECT_EQ(played, shape(*game.scene()));
}
