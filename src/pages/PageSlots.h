#pragma once

#include "ui/UIPopupPage.h"

#include <functional>
#include <string>

// Pages the game scene opens that are built elsewhere: the shop's buy-food page, the game-over
// continue page and the review page. Whoever builds a page installs its factory here; until then
// create() logs "<page> not available" once per page and answers null, and the caller goes on as
// if the player had closed the page. The slots are process-wide and go back to empty on a reset.
class PageSlots {
public:
    using Callback = UIPopupPage::Callback;
    using FoodCallback = std::function<void(int food)>;

    // UIPopupShopBuyPiecePage::create(food, close, buy); an empty buy gives the page without a buy
    // button that is shown after a purchase.
    using BuyFoodPageFactory = std::function<UIPopupPage*(int food, Callback close, FoodCallback buy)>;
    // The bought page's purchase effect, run once the page is shown.
    using BuyEffect = std::function<void(UIPopupPage* page)>;
    // UIPopupGameOverContinuePage::create(close, confirm): confirm once the video has been watched.
    using ContinuePageFactory = std::function<UIPopupPage*(Callback close, Callback confirm)>;
    // UIPopupReviewPage::create(close, rate, mail).
    using ReviewPageFactory = std::function<UIPopupPage*(Callback close, Callback rate, Callback mail)>;

    static void setBuyFoodPage(BuyFoodPageFactory factory, BuyEffect effect);
    static void setContinuePage(ContinuePageFactory factory);
    static void setReviewPage(ReviewPageFactory factory);

    static UIPopupPage* createBuyFoodPage(int food, Callback close, FoodCallback buy);
    static void playBuyEffect(UIPopupPage* page);
    static UIPopupPage* createContinuePage(Callback close, Callback confirm);
    static UIPopupPage* createReviewPage(Callback close, Callback rate, Callback mail);

    // For pages that have no slot yet either (shop, menu, achievements): the same line, once.
    static void reportMissing(const std::string& page);
};
