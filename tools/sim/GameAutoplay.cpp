/*
 * Drives the running game by looking at the current scene and sending touches to the engine's
 * event dispatcher. Each step() sends one queued event, or counts down a wait, or, outside scene
 * transitions, decides anew what to do. The decision goes by scene type first and, inside a game,
 * by which page or button is showing, so no script of past steps is needed. Most decisions queue a
 * tap or a swipe that later steps deliver; the continue and review pages are closed by calling
 * their callbacks directly.
 */
#include "sim/GameAutoplay.h"

#include "app/Game.h"
#include "model/BlockPuzzleManager.h"
#include "model/GameManager.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupToppingPage.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {

// After a tap: long enough for a page to slide in or a scene to fade.
constexpr int kFramesAfterTap = 30;
// A swipe to the right therefore moves in six steps of 25 units, and takes eight frames with the
// touch down and the touch up.
constexpr int kSwipeMoves = 6;
constexpr float kStroke = 150;

engine::Director& director() {
    return engine::Director::getInstance();
}

// Accepts null, so callers can pass a page or button that may not exist yet.
bool shown(const engine::Node* node) {
    return node != nullptr && node->isRunning() && node->isVisibleInTree();
}

// The y axis points up, so UP is positive. DOWN leaves the switch and uses the final return.
engine::Vec2 strokeOf(GameConstant::MoveDirection direction) {
    switch (direction) {
    case GameConstant::LEFT:
        return {-kStroke, 0};
    case GameConstant::RIGHT:
        return {kStroke, 0};
    case GameConstant::UP:
        return {0, kStroke};
    case GameConstant::DOWN:
        break;
    }
    return {0, -kStroke};
}

} // namespace

void GameAutoplay::step() {
    // Queued events go before the wait, so a tap's wait starts only when its touch up has been
    // sent: two frames of input, then 30 of waiting, then the next decision.
    if (!pending_.empty()) {
        pending_.front()();
        pending_.pop_front();
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (!director().isInTransition()) {
        act();
    }
}

void GameAutoplay::tap(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The point is worked out now and captured by value, so the queued events do not need the node
    // to be alive when they are sent.
    const engine::Vec2 point = node->convertToWorldSpace({size.width / 2, size.height / 2});
    pending_.push_back([point] { director().getEventDispatcher().touchDown(0, point); });
    pending_.push_back([point] { director().getEventDispatcher().touchUp(0, point); });
    waitFrames_ = kFramesAfterTap;
}

void GameAutoplay::swipe(engine::Vec2 from, engine::Vec2 to) {
    pending_.push_back([from] { director().getEventDispatcher().touchDown(0, from); });
    for (int move = 1; move <= kSwipeMoves; ++move) {
        // Starts a sixth of the way along and ends exactly on the target. No wait is set
        // afterwards: the next move depends only on the board being idle.
        const engine::Vec2 at = from + (to - from) * (static_cast<float>(move) / kSwipeMoves);
        pending_.push_back([at] { director().getEventDispatcher().touchMove(0, at); });
    }
    pending_.push_back([to] { director().getEventDispatcher().touchUp(0, to); });
}

void GameAutoplay::act() {
    engine::Scene* scene = director().getRunningScene();
    // A game is counted when its scene has gone, not at the tap, because play-again may be tapped
    // several times for the same game.
    if (dynamic_cast<GameScene*>(scene) == nullptr && retried_) {
        retried_ = false;
        ++gamesPlayed_;
    }
    if (auto* title = dynamic_cast<TitleScene*>(scene)) {
        UIPopupGameSelectPage* select = title->getGameSelectPage();
        tap(shown(select) ? select->getStartButton() : title->getStartButton());
        return;
    }
    if (auto* loading = dynamic_cast<LoadingScene*>(scene)) {
        if (shown(loading->getStartButton())) {
            // The start button may be tapped again while this scene stays, so the flag limits the
            // callback to one call. It is cleared once a scene other than the title or loading
            // scene runs.
            if (!loadingSeen_ && readyForGame_) {
                readyForGame_();
            }
            loadingSeen_ = true;
            tap(loading->getStartButton());
        }
        return;
    }
    loadingSeen_ = false;
    // A busy game scene is asked again next frame, so a move waits for the board and no longer.
    if (dynamic_cast<GameScene*>(scene) != nullptr) {
        actOnGame();
    }
}

// Does nothing while the scene is busy (an animation, a banner).
void GameAutoplay::actOnGame() {
    // The cast needs no check because act() has just tested the type of this same running scene.
    auto* scene = static_cast<GameScene*>(director().getRunningScene());
    // While this page exists nothing below is tried, even if the page is not visible yet.
    if (auto* offer = dynamic_cast<UIPopupGameOverContinuePage*>(scene->getContinuePage())) {
        if (shown(offer->getBaseNode())) {
            offer->endGameBtnCallback(nullptr); // the page's "end the game" button
            waitFrames_ = kFramesAfterTap;
        }
        return;
    }
    if (scene->getReviewPage() != nullptr) {
        scene->reviewCloseBtnCallback(nullptr); // the review page's close button
        waitFrames_ = kFramesAfterTap;
        return;
    }
    UIPopupToppingPage* toppings = scene->getToppingPage();
    if (UIDialogNode* dialog = toppings != nullptr ? toppings->getDialog() : nullptr; shown(dialog)) {
        tap(dialog->getConfirmButton());
        return;
    }
    if (UIPopupGameResultPage* result = scene->getResultPage(); result != nullptr && shown(result->getRetryButton())) {
        // Tapped again until the scene goes: a tap while the page still slides in is not taken.
        tap(result->getRetryButton());
        retried_ = true;
        // Replaces the shorter wait that tap() has just set, leaving 60 frames before the button
        // is tried again.
        waitFrames_ = 2 * kFramesAfterTap;
        return;
    }
    if (shown(scene->getNextButton())) {
        tap(scene->getNextButton());
        return;
    }
    if (toppings != nullptr && shown(toppings->getCompleteButton())) {
        tap(toppings->getCompleteButton());
        return;
    }
    GameManager* manager = Game::getInstance()->getGameManager();
    BlockPuzzleManager* board = manager->getBlockPuzzleManager();
    if (board == nullptr || manager->isEndGame() || board->isMovingPiece()) {
        return;
    }
    for (const GameConstant::MoveDirection direction :
         {GameConstant::LEFT, GameConstant::DOWN, GameConstant::RIGHT, GameConstant::UP}) {
        // The true argument makes this a test only; the swipe makes the real move. One workable
        // direction is enough to ask the player, whose choice may be a different one.
        if (board->move(direction, true)) {
            const engine::Vec2 centre = scene->getBoardPosition();
            swipe(centre, centre + strokeOf(player_.choose(*board)));
            return;
        }
    }
}
