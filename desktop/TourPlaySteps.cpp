/*
 * Plays the middle of a game through its own buttons, from the loading scene to the point where
 * play goes on after the rewarded video. Each step taps a node, advances the director so that the
 * page or dialog has time to appear, then asks the walk to check and shoot it. A failure is
 * remembered by the walk and later taps do nothing, so the steps run on without testing each
 * result and stop early only where a pointer or a list entry is about to be used.
 */
#include "desktop/TourPlaySteps.h"

#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/TourInput.h"
#include "desktop/TourTimes.h"
#include "desktop/TourWalk.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "pages/UIPopupGameSelectPiecePage.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

using TourInput::director;
using TourInput::findNamed;
using TourInput::running;
using namespace TourTimes;

namespace TourPlaySteps {

namespace {

// The recipe panel, the food select page for level 1 and the buy-food page of a food not yet bought.
void walkTheRecipe(TourWalk& walk, GameScene& game) {
    walk.tap(game.getRecipeButton(), "the recipe button");
    director().advance(kSlide);
    walk.reach(game.getRecipePanel(), "the recipe panel", "recipe");
    walk.tap(game.getRecipeFoodButton(1), "the recipe's first food");
    director().advance(kSlide);
    UIPopupGameSelectPiecePage* select = walk.reach(game.getFoodSelectPage(), "the food select page", "food-select");
    // Two buttons are needed because the next tap takes index 1. If the page itself was missing,
    // the walk has already failed and keeps that first reason instead of this one.
    if (select == nullptr || select->getFoodButtons().size() < 2) {
        walk.fail("the food select page offers no food to buy");
        return;
    }
    walk.tap(select->getFoodButtons()[1], "a food not bought");
    director().step();
    UIPopupPage* buy = walk.reach(game.getBuyFoodPage(), "the buy-food page", "buy-food");
    walk.tap(findNamed(buy, "close"), "the buy-food page's close button");
    director().step();
    walk.tap(findNamed(select, "close"), "the food select page's close button");
    director().advance(kSlide);
    // A tap beside the panel closes it.
    if (!walk.failed()) {
        // This tap goes straight to the dispatcher, not through the walk, so it needs the check
        // for failure around it. It lands at the board's x and 90% of the screen's height.
        TourInput::tapAt({game.getBoardPosition().x, Game::SCREEN_SIZE.height * 0.9f});
        director().step();
    }
}

// A dialog shot, then its cancel button.
void shootDialog(TourWalk& walk, GameScene& game, SmartButton* button, const char* what, const char* screen) {
    walk.tap(button, what);
    director().advance(kSlide);
    UIDialogNode* dialog = walk.reach(game.getDialog(), what, screen);
    // After a failure the dialog is null here; the null passed on is harmless because the failed
    // walk ignores the tap.
    walk.tap(dialog != nullptr ? dialog->getCancelButton() : nullptr, "the dialog's cancel button");
    director().advance(kSlide);
}

} // namespace

// Each page is closed before the next is opened, and the finish dialog is cancelled, so the same
// game can be played on afterwards.
void walkTheButtons(TourWalk& walk, GameScene& game) {
    walkTheRecipe(walk, game);
    shootDialog(walk, game, game.getResetButton(), "the reset dialog", "reset-dialog");
    walk.tap(game.getHeader()->getMenuButton(), "the header's menu button");
    director().advance(kSlide);
    UIPopupGameMenuPage* menu = walk.reach(game.getMenuPage(), "the game menu", "game-menu");
    walk.tap(findNamed(menu, "close"), "the game menu's close button");
    director().advance(kSlide);
    shootDialog(walk, game, game.getFinishButton(), "the finish dialog", "finish-dialog");
}

GameScene* startGame(TourWalk& walk, const char* loadingScreen) {
    director().advance(kLoading);
    LoadingScene* loading = walk.need(running<LoadingScene>(), "the loading scene");
    if (loadingScreen != nullptr) {
        walk.shoot(loadingScreen);
    }
    // The null test comes first to guard the button's getter; a tap that fails also ends the start
    // here.
    if (loading == nullptr || !walk.tap(loading->getStartButton(), "the loading scene's start button")) {
        return nullptr;
    }
    director().advance(kOpening);
    // The cast gives null when the running scene is of another type, which the walk records as a
    // failure.
    return walk.need(running<GameScene>(), "the game scene");
}

void walkTheContinue(TourWalk& walk, GameScene& game) {
    TourInput::playUntilOver(game);
    director().advance(kSlide);
    UIPopupPage* offer = walk.reach(game.getContinuePage(), "the continue page", "continue");
    walk.tap(findNamed(offer, "continue"), "the continue page's video button");
    director().advance(0.5);
    walk.shoot("continue-ad");
    // The video rewards and closes after 2 s; the board is shuffled.
    director().advance(2.5);
    // By now 3 s have passed since the tap, 0.5 before the shot and 2.5 after, against a video of
    // 2 s. A continue page still present means play has not resumed.
    if (!walk.failed() && game.getContinuePage() != nullptr) {
        walk.fail("the game did not go on after the video");
    }
}

} // namespace TourPlaySteps
