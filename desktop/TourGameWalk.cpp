#include "desktop/TourGameWalk.h"

#include "app/Game.h"
#include "desktop/TourEndSteps.h"
#include "desktop/TourInput.h"
#include "desktop/TourPlaySteps.h"
#include "desktop/TourTimes.h"
#include "desktop/TourWalk.h"
#include "model/GameManager.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupReviewPage.h"
#include "scenes/GameScene.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

using TourEndSteps::toResult;
using TourEndSteps::walkTheToppings;
using TourInput::director;
using TourPlaySteps::startGame;
using namespace TourTimes;

namespace {

// The finish button, its dialog's OK and the toppings as they are.
void finishAtOnce(TourWalk& walk, GameScene& game) {
    director().advance(kNotices);
    walk.tap(game.getFinishButton(), "the finish button");
    director().advance(kSlide);
    UIDialogNode* finish = walk.need(game.getDialog(), "the finish dialog");
    walk.tap(finish != nullptr ? finish->getConfirmButton() : nullptr, "the finish dialog's OK button");
    walkTheToppings(walk, game, false);
}

void walkTheFirstGame(TourWalk& walk, GameScene& game) {
    walk.need(game.getTutorialSprite(), "the tutorial");
    walk.shoot("tutorial");
    // Four swipes see the tutorial through; a few more put food on the board.
    for (int swipe = 0; swipe < 12 && TourInput::swipeOnce(game); ++swipe) {
    }
    walk.shoot("game");
    director().advance(kNotices);
    TourPlaySteps::walkTheButtons(walk, game);
    TourPlaySteps::walkTheContinue(walk, game);
    TourInput::playUntilOver(game);
    walkTheToppings(walk, game, true);
    director().advance(kFinishMiddle);
    walk.shoot("finish-animation");
    director().advance(kFinishRest);
    walk.shoot("finish");
    UIPopupGameResultPage* result = toResult(walk, game);
    walk.shoot("result");
    if (result == nullptr) {
        return;
    }
    // The achievements' notices hang over the header for a while.
    director().advance(kNotices);
    TourEndSteps::receiveReward(walk, game);
    TourEndSteps::walkTheShopWithPoints(walk, game, *result);
    walk.tap(result->getRetryButton(), "the result page's retry button");
}

// A few moves, then the game as a start after the system killed the app shows it: the manager
// rebuilt from the settings file, which holds the last settled move, and a new game scene resuming it.
GameScene* resumeAfterAKill(TourWalk& walk, GameScene& game) {
    for (int swipe = 0; swipe < 6 && TourInput::swipeOnce(game); ++swipe) {
    }
    GameManager* manager = Game::getInstance()->getGameManager();
    manager->reloadData();
    if (manager->getKeptGame() == nullptr) {
        walk.fail("no game was kept after the moves");
        return nullptr;
    }
    GameScene* resumed = GameScene::create();
    director().replaceScene(resumed);
    director().advance(kSlide);
    return walk.reach(resumed, "the resumed game", "resumed");
}

// From the loading scene to the end of the finish animation of a game finished at once, resumed
// after a kill on the way when asked; null when the walk fails on the way.
GameScene* finishAnotherGame(TourWalk& walk, bool killed) {
    GameScene* game = startGame(walk, nullptr);
    if (game != nullptr && killed) {
        game = resumeAfterAKill(walk, *game);
    }
    if (game != nullptr) {
        finishAtOnce(walk, *game);
        director().advance(kFinishMiddle + kFinishRest);
    }
    return game;
}

} // namespace

void walkTheGame(TourWalk& walk) {
    GameScene* first = startGame(walk, "loading");
    if (first == nullptr) {
        return;
    }
    walkTheFirstGame(walk, *first);
    GameScene* second = finishAnotherGame(walk, true);
    UIPopupGameResultPage* result = second != nullptr ? toResult(walk, *second) : nullptr;
    walk.tap(result != nullptr ? result->getRetryButton() : nullptr, "the second game's retry button");
    // The third finished game asks for a review during its finish animation.
    if (GameScene* third = finishAnotherGame(walk, false)) {
        walk.reach(third->getReviewPage(), "the review page", "review");
    }
}
