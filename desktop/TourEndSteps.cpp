/*
 * Drives the last part of a game: placing toppings, reaching the result page, collecting an
 * achievement's reward and looking through the shop. Each step taps a button, advances the game's
 * clock until the next page has had time to arrive, and then fetches that page from its owner. The
 * steps depend on the game's state, so the caller must call them when the matching screen is up.
 */
#include "desktop/TourEndSteps.h"

#include "board/UIHeaderNode.h"
#include "desktop/TourInput.h"
#include "desktop/TourTimes.h"
#include "desktop/TourWalk.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "pages/UIPopupToppingResetPage.h"
#include "scenes/GameScene.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/ScrollView.h"

using TourInput::director;
using TourInput::findNamed;
using namespace TourTimes;

namespace TourEndSteps {

namespace {

// The achievement that the first finished game reaches.
constexpr int kFirstGameAchievement = 7;
// At most this many drags to bring a row of the achievement list into view.
constexpr int kListDrags = 6;

// Whether the node's centre lies inside the list's visible area.
bool isInView(const engine::ScrollView& list, const engine::Node& node) {
    // The comparison is made in world coordinates, since the node lies in the list's moving
    // content. Half a row may still be cut off: a tap lands on the centre, so the centre is what
    // counts. Points on the border count as inside.
    const engine::Size size = node.getContentSize();
    const engine::Vec2 centre = node.convertToWorldSpace({size.width / 2, size.height / 2});
    const engine::Vec2 bottom = list.convertToWorldSpace({0, 0});
    const engine::Vec2 top = list.convertToWorldSpace({list.getContentSize().width, list.getContentSize().height});
    return centre.x >= bottom.x && centre.x <= top.x && centre.y >= bottom.y && centre.y <= top.y;
}

} // namespace

// With everyPage the walk also takes the side ways, the first topping's dialog and the reset page,
// and photographs them; without it, it goes straight to the complete button. Either way it ends on
// the tap on OK without advancing the clock, which is left to the caller.
void walkTheToppings(TourWalk& walk, GameScene& game, bool everyPage) {
    director().advance(kToppingStage);
    UIPopupToppingPage* toppings = walk.need(game.getToppingPage(), "the topping page");
    if (toppings == nullptr) {
        return;
    }
    if (everyPage) {
        walk.shoot("topping");
        // front() on an empty list is undefined, so the empty case is passed on as null.
        walk.tap(toppings->getToppingButtons().empty() ? nullptr : toppings->getToppingButtons().front(),
                 "the first topping");
        director().advance(kSlide);
        UIDialogNode* place = walk.reach(game.getDialog(), "the topping's dialog", "topping-place");
        walk.tap(place != nullptr ? place->getConfirmButton() : nullptr, "the topping dialog's keep button");
        director().advance(kSlide);
        // Cancel opens the reset page here. The walk leaves that page by its back button, so that
        // the topping page is there again for the complete button.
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

// Opens the achievement page from the header, collects the reward for the first finished game,
// photographs the page after the tap and closes it again.
void receiveReward(TourWalk& walk, GameScene& game) {
    walk.tap(game.getHeader()->getAchievementButton(), "the header's achievement button");
    director().advance(kSlide);
    UIPopupAchievementPage* achievements = walk.need(game.getAchievementPage(), "the achievement page");
    if (achievements == nullptr) {
        return;
    }
    SmartButton* receive = nullptr;
    for (SmartButton* button : achievements->getReceiveButtons()) {
        // The buttons carry their achievement's number as the tag, so the search does not depend
        // on the order of the rows.
        if (button->getTag() == kFirstGameAchievement) {
            receive = button;
        }
    }
    walk.need(receive, "the first game's achievement reward");
    // Its row may lie below the list's fold: drags bring it up, as a finger would.
    const engine::ScrollView* list = achievements->getList();
    // The position is tested again before each drag, so a row already in view is not moved. After
    // 6 drags the loop ends whether or not the row has come into view.
    for (int drag = 0; drag < kListDrags && receive != nullptr && list != nullptr && !isInView(*list, *receive);
         ++drag) {
        // The finger starts a quarter of the way up and travels half the list's height. In a list
        // 480 high it goes from 120 to 360, so both ends stay inside the list.
        const engine::Vec2 middle =
            list->convertToWorldSpace({list->getContentSize().width / 2, list->getContentSize().height / 4});
        TourInput::drag(middle, middle + engine::Vec2{0, list->getContentSize().height / 2});
        // The list needs time to come to rest; otherwise the next test, or the tap, would use a
        // position that is still changing.
        director().advance(kFlingStops);
    }
    walk.tap(receive, "the achievement's receive button");
    walk.shoot("achievement-reward");
    walk.tap(findNamed(achievements, "close"), "the achievement page's close button");
    director().advance(kSlide);
}

// Opens the shop over the result page and looks at one purchase of each kind without completing
// it: the topping's dialog is cancelled and the food page closed. The clock advances after every
// tap, because the next button belongs to what that tap brings up.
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
    // Takes the first topping whose buy button exists and is enabled, and stops there. If there is
    // none, buy stays null.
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
    // The search starts at the food tab's page and not at the whole shop, so that a button of that
    // name elsewhere cannot be picked.
    walk.tap(findNamed(shop->getTabPage(GameConstant::PIECE), "buyFood"), "a food to buy");
    director().advance(kSlide);
    UIPopupShopBuyPiecePage* food = walk.reach(shop->getBuyFoodPage(), "the shop's buy-food page", "shop-buy-food");
    walk.tap(findNamed(food, "close"), "the buy-food page's close button");
    director().advance(kSlide);
    walk.tap(findNamed(shop, "close"), "the shop's close button");
    director().advance(kSlide);
}

// Goes from the finish animation to the result page. The page may be null, so the caller must
// check it before handing it to walkTheShopWithPoints, which takes a reference.
UIPopupGameResultPage* toResult(TourWalk& walk, GameScene& game) {
    walk.tap(game.getNextButton(), "the finish animation's next button");
    director().advance(kToResult);
    return walk.need(game.getResultPage(), "the result page");
}

} // namespace TourEndSteps
