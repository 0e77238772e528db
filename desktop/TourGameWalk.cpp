#include "desktop/TourGameWalk.h"

#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/TourInput.h"
#include "desktop/TourWalk.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupGameSelectPiecePage.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "pages/UIPopupToppingResetPage.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/ScrollView.h"

using TourInput::director;
using TourInput::findNamed;
using TourInput::running;

namespace {

// A page's slide in or out, with a frame to spare.
constexpr double kSlide = 0.4;
// The loading gauge fills in 7 s.
constexpr double kLoading = 7.5;
// The box opens and play starts.
constexpr double kOpening = 1.8;
// The new-food notices hang over the buttons for a few seconds.
constexpr double kNotices = 6.0;
// From the start of the topping stage until its page has slid in.
constexpr double kToppingStage = 2.55;
// The finish animation: the lid is closing at the middle shot; the next button shows after 5.4 s.
constexpr double kFinishMiddle = 2.0;
constexpr double kFinishRest = 3.5;
// After the next button: the result page opens after 1.5 s, and its best-score stamp flies.
constexpr double kToResult = 2.7;
// The achievement that the first finished game reaches.
constexpr int kFirstGameAchievement = 7;

// The loading scene's gauge, then its start button; the game scene once its box has opened.
GameScene* startGame(TourWalk& walk, const char* loadingScreen) {
    director().advance(kLoading);
    LoadingScene* loading = walk.need(running<LoadingScene>(), "the loading scene");
    if (loadingScreen != nullptr) {
        walk.shoot(loadingScreen);
    }
    if (loading == nullptr || !walk.tap(loading->getStartButton(), "the loading scene's start button")) {
        return nullptr;
    }
    director().advance(kOpening);
    return walk.need(running<GameScene>(), "the game scene");
}

// The recipe panel, the food select page for level 1 and the buy-food page of a food not yet bought.
void walkTheRecipe(TourWalk& walk, GameScene& game) {
    walk.tap(game.getRecipeButton(), "the recipe button");
    director().advance(kSlide);
    walk.reach(game.getRecipePanel(), "the recipe panel", "recipe");
    walk.tap(game.getRecipeFoodButton(1), "the recipe's first food");
    director().advance(kSlide);
    UIPopupGameSelectPiecePage* select = walk.reach(game.getFoodSelectPage(), "the food select page", "food-select");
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
        TourInput::tapAt({game.getBoardPosition().x, Game::SCREEN_SIZE.height * 0.9f});
        director().step();
    }
}

// A dialog shot, then its cancel button.
void shootDialog(TourWalk& walk, GameScene& game, SmartButton* button, const char* what, const char* screen) {
    walk.tap(button, what);
    director().advance(kSlide);
    UIDialogNode* dialog = walk.reach(game.getDialog(), what, screen);
    walk.tap(dialog != nullptr ? dialog->getCancelButton() : nullptr, "the dialog's cancel button");
    director().advance(kSlide);
}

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

// The board runs full, the continue page offers a video, and the game goes on after it.
void walkTheContinue(TourWalk& walk, GameScene& game) {
    TourInput::playUntilOver(game);
    director().advance(kSlide);
    UIPopupPage* offer = walk.reach(game.getContinuePage(), "the continue page", "continue");
    walk.tap(findNamed(offer, "continue"), "the continue page's video button");
    director().advance(0.5);
    walk.shoot("continue-ad");
    // The video rewards and closes after 2 s; the board is shuffled.
    director().advance(2.5);
    if (!walk.failed() && game.getContinuePage() != nullptr) {
        walk.fail("the game did not go on after the video");
    }
}

// A topping placed and kept, the reset page and back, then the end of the decoration.
void walkTheToppings(TourWalk& walk, GameScene& game, bool everyPage) {
    director().advance(kToppingStage);
    UIPopupToppingPage* toppings = walk.need(game.getToppingPage(), "the topping page");
    if (toppings == nullptr) {
        return;
    }
    if (everyPage) {
        walk.shoot("topping");
        walk.tap(toppings->getToppingButtons().empty() ? nullptr : toppings->getToppingButtons().front(),
                 "the first topping");
        director().advance(kSlide);
        UIDialogNode* place = walk.reach(game.getDialog(), "the topping's dialog", "topping-place");
        walk.tap(place != nullptr ? place->getConfirmButton() : nullptr, "the topping dialog's keep button");
        director().advance(kSlide);
        walk.tap(toppings->getCancelButton(), "the topping page's cancel button");
        director().advance(kSlide);
        UIPopupToppingResetPage* reset =
            walk.reach(toppings->getResetPage(), "the topping reset page", "topping-reset");
        walk.tap(reset != nullptr ? reset->getBackButton() : nullptr, "the topping reset page's back button");
        director().advance(kSlide);
    }
    walk.tap(toppings->getCompleteButton(), "the topping page's complete button");
    director().advance(kSlide);
    UIDialogNode* complete = walk.need(toppings->getDialog(), "the topping dialog");
    if (everyPage) {
        walk.shoot("topping-dialog");
    }
    walk.tap(complete != nullptr ? complete->getConfirmButton() : nullptr, "the topping dialog's OK button");
}

// The finish button, its dialog's OK and the toppings as they are.
void finishAtOnce(TourWalk& walk, GameScene& game) {
    director().advance(kNotices);
    walk.tap(game.getFinishButton(), "the finish button");
    director().advance(kSlide);
    UIDialogNode* finish = walk.need(game.getDialog(), "the finish dialog");
    walk.tap(finish != nullptr ? finish->getConfirmButton() : nullptr, "the finish dialog's OK button");
    walkTheToppings(walk, game, false);
}

constexpr int kListDrags = 6;
constexpr double kFlingStops = 2.5;

// Whether the node's centre lies inside the list's visible area.
bool isInView(const engine::ScrollView& list, const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 centre = node.convertToWorldSpace({size.width / 2, size.height / 2});
    const engine::Vec2 bottom = list.convertToWorldSpace({0, 0});
    const engine::Vec2 top = list.convertToWorldSpace({list.getContentSize().width, list.getContentSize().height});
    return centre.x >= bottom.x && centre.x <= top.x && centre.y >= bottom.y && centre.y <= top.y;
}

// The reward of the first finished game, taken on the achievement page over the result page.
void receiveReward(TourWalk& walk, GameScene& game) {
    walk.tap(game.getHeader()->getAchievementButton(), "the header's achievement button");
    director().advance(kSlide);
    UIPopupAchievementPage* achievements = walk.need(game.getAchievementPage(), "the achievement page");
    if (achievements == nullptr) {
        return;
    }
    SmartButton* receive = nullptr;
    for (SmartButton* button : achievements->getReceiveButtons()) {
        if (button->getTag() == kFirstGameAchievement) {
            receive = button;
        }
    }
    walk.need(receive, "the first game's achievement reward");
    // Its row may lie below the list's fold: drags bring it up, as a finger would.
    const engine::ScrollView* list = achievements->getList();
    for (int drag = 0; drag < kListDrags && receive != nullptr && list != nullptr && !isInView(*list, *receive);
         ++drag) {
        const engine::Vec2 middle =
            list->convertToWorldSpace({list->getContentSize().width / 2, list->getContentSize().height / 4});
        TourInput::drag(middle, middle + engine::Vec2{0, list->getContentSize().height / 2});
        // Until the fling has stopped: a finger on a moving list only stops it.
        director().advance(kFlingStops);
    }
    walk.tap(receive, "the achievement's receive button");
    walk.shoot("achievement-reward");
    walk.tap(findNamed(achievements, "close"), "the achievement page's close button");
    director().advance(kSlide);
}

// The shop over the result page, with the points of the first game: the buy dialog of the first
// topping that can be bought, and the buy-food page of level 1's second food.
void walkTheShopWithPoints(TourWalk& walk, GameScene& game, UIPopupGameResultPage& result) {
    walk.tap(result.getShopButton(), "the result page's shop button");
    director().advance(kSlide);
    UIPopupShopPage* shop = walk.need(game.getShopPage(), "the shop over the result page");
    if (shop == nullptr) {
        return;
    }
    walk.tap(shop->getTabButton(GameConstant::TOPPING), "the shop's topping tab");
    director().advance(kSlide);
    SmartButton* buy = nullptr;
    for (int topping = 0; topping < GameConstant::TOPPING_COUNT && buy == nullptr; ++topping) {
        SmartButton* button = shop->getBuyButton(GameConstant::TOPPING, topping);
        if (button != nullptr && button->isEnabled()) {
            buy = button;
        }
    }
    walk.tap(buy, "a topping the points pay for");
    director().advance(kSlide);
    UIDialogNode* ask = walk.reach(shop->getDialog(), "the shop's buy dialog", "shop-buy-dialog");
    walk.tap(ask != nullptr ? ask->getCancelButton() : nullptr, "the buy dialog's cancel button");
    director().advance(kSlide);
    walk.tap(shop->getTabButton(GameConstant::PIECE), "the shop's food tab");
    director().advance(kSlide);
    walk.tap(findNamed(shop->getTabPage(GameConstant::PIECE), "buyFood"), "a food to buy");
    director().advance(kSlide);
    UIPopupShopBuyPiecePage* food = walk.reach(shop->getBuyFoodPage(), "the shop's buy-food page", "shop-buy-food");
    walk.tap(findNamed(food, "close"), "the buy-food page's close button");
    director().advance(kSlide);
    walk.tap(findNamed(shop, "close"), "the shop's close button");
    director().advance(kSlide);
}

// Next, then the result page; null when it does not open.
UIPopupGameResultPage* toResult(TourWalk& walk, GameScene& game) {
    walk.tap(game.getNextButton(), "the finish animation's next button");
    director().advance(kToResult);
    return walk.need(game.getResultPage(), "the result page");
}

void walkTheFirstGame(TourWalk& walk, GameScene& game) {
    walk.need(game.getTutorialSprite(), "the tutorial");
    walk.shoot("tutorial");
    // Four swipes see the tutorial through; a few more put food on the board.
    for (int swipe = 0; swipe < 12 && TourInput::swipeOnce(game); ++swipe) {
    }
    walk.shoot("game");
    director().advance(kNotices);
    walkTheButtons(walk, game);
    walkTheContinue(walk, game);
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
    receiveReward(walk, game);
    walkTheShopWithPoints(walk, game, *result);
    walk.tap(result->getRetryButton(), "the result page's retry button");
}

} // namespace

void walkTheGame(TourWalk& walk) {
    GameScene* game = startGame(walk, "loading");
    if (game == nullptr) {
        return;
    }
    walkTheFirstGame(walk, *game);
    game = startGame(walk, nullptr);
    if (game == nullptr) {
        return;
    }
    finishAtOnce(walk, *game);
    director().advance(kFinishMiddle + kFinishRest);
    if (UIPopupGameResultPage* result = toResult(walk, *game)) {
        walk.tap(result->getRetryButton(), "the result page's retry button");
    }
    game = startGame(walk, nullptr);
    if (game == nullptr) {
        return;
    }
    finishAtOnce(walk, *game);
    director().advance(kFinishMiddle + kFinishRest);
    walk.reach(game->getReviewPage(), "the review page", "review");
}
