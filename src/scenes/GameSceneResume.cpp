// A game kept when the app was killed comes back on the game scene: no opening of the box, no
// tutorial, the header at the kept score, and the stage the player was in.
#include "scenes/GameScene.h"

#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "model/KeptGame.h"

#include "engine/core/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

using namespace GameConstant;

namespace {

constexpr const char* kTag = "game";
constexpr float kCoverLift = 200;
constexpr float kFinishedPieceScale = 1.15f;

} // namespace

bool GameScene::resumeKeptGame() {
    const KeptGame* kept = gameManager_->getKeptGame();
    if (kept == nullptr) {
        return false;
    }
    const KeptGame::Stage stage = kept->stage;
    engine::Log::info(kTag, "a kept game resumes at score %d", kept->score);
    // The box stands as the opening leaves it: the lid lifted away, the walls faded.
    boxCover_->setPosition(boxCover_->getPosition() + engine::Vec2{0, kCoverLift});
    for (engine::Sprite* layer : {boxCover_, boxSide_, boxSideBack_}) {
        layer->setOpacity(0);
    }
    header_->setScore(kept->score);
    // Past the finish the result page brings the header in itself.
    if (stage != KeptGame::Stage::FINISHED) {
        header_->setPositionY(header_->getPositionY() - header_->getContentSize().height);
    }
    gameOverCount_ = kept->continueUsed ? 1 : 0;
    gameManager_->resumeBlockPuzzle(this, getBoardPosition(), BOARD_Z,
                                    [this](GameStatus status) { changeGameStatusCallback(status); });
    if (stage == KeptGame::Stage::PLAYING) {
        buttonBar_->setVisible(true);
        dummyButton_->setVisible(false);
        return true;
    }
    if (stage == KeptGame::Stage::TOPPING) {
        buttonBar_->setVisible(true);
        startTopping();
    } else {
        endOfGameStarted_ = true;
        dummyButton_->setVisible(true);
        if (UIBlockPuzzleNode* view = getBoardView()) {
            view->hideNumber(0);
            view->hideBaseImg(0);
            view->setIsPlayPieceAnimation(true);
            view->scalePiece(kFinishedPieceScale);
        }
        showResultPage();
    }
    // Play is over: no swipe may move the decorated box.
    gameManager_->getBlockPuzzleManager()->setGameStatus(END);
    return true;
}
