/*
 * Checks how touches and keys on a running game scene become board moves, or fail to. The first
 * test calls the static direction classifier directly; the fixture tests start a scene with the
 * tutorial marked done, inject touches and keys through the rig, and let the board settle before
 * counting. Swipes are counted by the board view's move-done counter, which is reliable only after
 * settle(), since a slide takes several frames. Random boards make a fixed direction useless, so
 * strokes come from a helper that asks the board which way it can move.
 */
#include "scenes/GameSceneRig.h"

#include "ui/UIDialogNode.h"

using namespace GameConstant;

TEST(GameSceneInput, ClassifiesDragsByLengthAndAngle) {
    const engine::Vec2 start{300, 500};
    // The threshold applies to each axis, not to the straight-line distance: {-99, 99} is about
    // 140 long yet gives no direction, because neither axis reaches 100. Negative y is DOWN
    // because y grows upwards here.
    const struct {
        engine::Vec2 travel;
        int direction;
    } cases[] = {
        {{-99.5f, 0}, GameScene::NO_DIRECTION}, // 99.5 truncates to 99
        {{-100, 0}, LEFT},
        {{100, 0}, RIGHT},
        {{0, -100}, DOWN},
        {{0, 100}, UP},
        {{0, 99.9f}, GameScene::NO_DIRECTION},
        {{-150, 300}, LEFT}, // horizontal first
        {{99, -300}, DOWN},
        {{-99, 99}, GameScene::NO_DIRECTION},
    };
    for (const auto& drag : cases) {
        EXPECT_EQ(GameScene::getMoveDirection(start, start + drag.travel), drag.direction)
            << drag.travel.x << ", " << drag.travel.y;
    }
}

namespace {

class GameSceneInputRig : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be stored before start(): the tutorial of a first game covers the header and the
        // buttons, which would swallow the taps on the reset button.
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
        scene = game.start();
        game.settle();
        board = scene->getBoardPosition();
    }
    // A drag of the given length in a direction that moves the board now.
    engine::Vec2 strokeThatMoves(float length = 150) {
        const std::pair<MoveDirection, engine::Vec2> strokes[] = {
            {LEFT, {-1, 0}}, {RIGHT, {1, 0}}, {DOWN, {0, -1}}, {UP, {0, 1}}};
        for (const auto& [direction, unit] : strokes) {
            // With true as second argument the board is only asked whether it could move; the
            // pieces stay put, so calling this helper adds nothing to moves(). The answer holds
            // for the current board, so ask again after each move.
            if (game.board().move(direction, true)) {
                return unit * length;
            }
        }
        ADD_FAILURE() << "no direction moves";
        return {};
    }
    // Swipes made so far, counted by the board's move-done callbacks.
    long moves() const { return scene->getBoardView()->getMoveDoneCount(); }

    GameSceneRig game;
    GameScene* scene = nullptr;
    engine::Vec2 board;
};

} // namespace

TEST_F(GameSceneInputRig, OneTouchMakesOneMoveAsSoonAsItHasTravelledFarEnough) {
    game.rig().touchDown(board);
    game.rig().step();
    // 100 is the shortest length that counts, so this also pins the lower limit.
    const engine::Vec2 stroke = strokeThatMoves(100);
    game.rig().touchMove(board + stroke);
    EXPECT_EQ(game.board().getGameStatus(), MOVING) << "moved before the finger is lifted";
    game.settle();
    // The same touch going on the other way makes no second move.
    game.rig().touchMove(board - stroke * 2);
    game.rig().touchUp(board - stroke * 2);
    game.settle();
    EXPECT_EQ(moves(), 1);
}

TEST_F(GameSceneInputRig, AFlickCountsByWhereItEnds) {
    game.rig().touchDown(board);
    game.rig().step();
    const engine::Vec2 stroke = strokeThatMoves(130);
    // 130 * 0.3 is 39, too short to move, so the move can come only from the release point at the
    // full 130.
    game.rig().touchMove(board + stroke * 0.3f);
    game.rig().touchUp(board + stroke);
    game.settle();
    EXPECT_EQ(moves(), 1);
}

TEST_F(GameSceneInputRig, ATouchBegunWhileThePiecesSlideNeverMoves) {
    const engine::Vec2 stroke = strokeThatMoves();
    game.rig().drag(board, board + stroke, 1);
    // Without this check the touch below might land on an idle board and the test would prove
    // nothing.
    ASSERT_TRUE(game.board().isMovingPiece());
    game.rig().touchDown(board);
    game.settle();
    // The stroke is chosen after settling, so the board could move that way and the refusal must
    // come from when the touch began.
    game.rig().touchMove(board + strokeThatMoves(300));
    game.rig().touchUp(board + strokeThatMoves(300));
    game.settle();
    EXPECT_EQ(moves(), 1) << "only the first drag's";
}

TEST_F(GameSceneInputRig, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    game.rig().touchDown(board, 0);
    game.rig().touchDown(board + engine::Vec2{0, 50}, 1);
    const engine::Vec2 stroke = strokeThatMoves();
    game.rig().touchMove(board + engine::Vec2{0, 50} + stroke, 1);
    game.rig().touchUp(board + engine::Vec2{0, 50} + stroke, 1);
    game.settle();
    EXPECT_EQ(moves(), 0);
    // The first finger is still down and still usable, even though another finger came and went
    // meanwhile.
    game.rig().touchMove(board + stroke, 0);
    game.rig().touchUp(board + stroke, 0);
    game.settle();
    EXPECT_EQ(moves(), 1);
}

TEST_F(GameSceneInputRig, ASwipeThatStartsOnAButtonOrUnderAPopupIsNoMove) {
    const engine::Vec2 reset = GameSceneRig::centreOf(scene->getResetButton());
    game.rig().drag(reset, reset + strokeThatMoves(300));
    game.settle();
    EXPECT_EQ(moves(), 0);
    game.tapNode(scene->getResetButton());
    game.rig().advance(0.35);
    ASSERT_NE(scene->getDialog(), nullptr);
    game.rig().drag(board, board + strokeThatMoves());
    // All four arrows are pressed, so at least one of them would move the board if the dialog let
    // keys through.
    for (const engine::KeyCode key : {engine::KeyCode::ArrowLeft, engine::KeyCode::ArrowRight, engine::KeyCode::ArrowUp,
                                      engine::KeyCode::ArrowDown}) {
        game.key(key);
    }
    game.settle();
    EXPECT_EQ(moves(), 0) << "neither a finger nor a key reaches the board through the dialog";
}

TEST_F(GameSceneInputRig, TheBackKeyClosesTheWebViewAndNeverLeaves) {
    game.sandbox().bridge.webViewVisible = true;
    game.key(engine::KeyCode::Back);
    EXPECT_FALSE(game.sandbox().bridge.webViewVisible);
    game.key(engine::KeyCode::Back);
    // Gives a scene change requested by the key a frame to take effect before the comparison.
    game.rig().step();
    EXPECT_EQ(game.scene(), scene);
}
