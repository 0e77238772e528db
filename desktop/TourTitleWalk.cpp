/*
 * Drives the app from the splash to the tap that leaves the title for the loading scene, taking a
 * shot of each page on the way. The order follows how pages lie over one another: the language
 * page is closed before the menu, and the shop before the game select page is used again. Pages
 * are taken from the title scene after a wait for their slide, so a page that comes too late
 * counts as a failure. Helpers return early on a missing page, and the walk's first failure
 * silences the rest.
 */
#include "desktop/TourTitleWalk.h"

#include "board/UIHeaderNode.h"
#include "desktop/TourCrossPromotion.h"
#include "desktop/TourInput.h"
#include "desktop/TourTimes.h"
#include "desktop/TourWalk.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "pages/UIPopupShopPage.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "ui/SmartButton.h"

using TourInput::director;
using TourInput::findNamed;
using TourInput::running;
using TourTimes::kSlide;

namespace {

// The screen name serves as the shot's file name and as the words in a failure, such as "could not
// reach shop-cloths".
struct ShopTab {
    GameConstant::ItemType tab;
    const char* screen;
};

constexpr ShopTab kShopTabs[] = {{GameConstant::LUNCH_MAT, "shop-cloths"},
                                 {GameConstant::TOPPING, "shop-toppings"},
                                 {GameConstant::PIECE, "shop-foods"}};

// The header's pages, each closed by its own close button.
bool walkTheHeader(TourWalk& walk, TitleScene& title) {
    walk.tap(title.getHeader()->getMenuButton(), "the header's menu button");
    director().advance(kSlide);
    UIPopupMenuPage* menu = walk.reach(title.getMenuPage(), "the menu page", "menu");
    if (menu == nullptr) {
        return false;
    }
    walk.tap(findNamed(menu, "language"), "the menu's language button");
    director().advance(kSlide);
    UIPopupLangSelectPage* language = walk.reach(title.getLangSelectPage(), "the language page", "language");
    if (language == nullptr) {
        return false;
    }
    walk.tap(findNamed(language, "close"), "the language page's close button");
    director().advance(kSlide);
    // The menu pointer is used again after the language page, so the menu has to stay open
    // underneath it.
    walk.tap(findNamed(menu, "close"), "the menu's close button");
    director().advance(kSlide);
    walk.tap(title.getHeader()->getAchievementButton(), "the header's achievement button");
    director().advance(kSlide);
    UIPopupAchievementPage* achievements =
        walk.reach(title.getAchievementPage(), "the achievement page", "achievement");
    // A null page is harmless here: findNamed returns null for it, and tap does nothing once the
    // walk has failed.
    walk.tap(findNamed(achievements, "close"), "the achievement page's close button");
    director().advance(kSlide);
    return !walk.failed();
}

// Its first tab, then the others from left to right.
void walkTheShop(TourWalk& walk, UIPopupShopPage& shop) {
    // Shot without a tap, so the shop has to open on its boxes tab.
    walk.shoot("shop-boxes");
    for (const ShopTab& tab : kShopTabs) {
        walk.tap(shop.getTabButton(tab.tab), tab.screen);
        director().advance(kSlide);
        walk.need(shop.getTabPage(tab.tab), tab.screen);
        walk.shoot(tab.screen);
    }
}

} // namespace

void walkTheTitle(TourWalk& walk, bool withServer) {
    // The waits pick the scene: the splash must still run after 1 s and the title must have
    // replaced it 2.5 s after the splash's shot and any wait for the server. Otherwise running
    // gives null and the walk fails.
    director().advance(1.0);
    walk.reach(running<SplashScene>(), "the splash", "splash");
    if (withServer) {
        waitForHouseAds(walk);
    }
    director().advance(2.5);
    TitleScene* title = walk.need(running<TitleScene>(), "the title");
    if (withServer) {
        shootCrossPromotion(walk);
    }
    walk.shoot("title");
    // The failure test has to stay first, since title is null when it was not reached and is
    // dereferenced right after.
    if (walk.failed() || !walkTheHeader(walk, *title)) {
        return;
    }
    walk.tap(title->getStartButton(), "the title");
    director().advance(0.8);
    UIPopupGameSelectPage* select = walk.reach(title->getGameSelectPage(), "the game select page", "game-select");
    if (select == nullptr) {
        return;
    }
    walk.tap(select->getTabButton(UIPopupGameSelectPage::CLOTH_TAB), "the game select's cloth tab");
    director().step();
    walk.reach(select->getTabPage(UIPopupGameSelectPage::CLOTH_TAB), "the game select's cloths", "game-select-cloths");
    // Puts the box tab back in front, where it stays through the visit to the shop and the start
    // of the game.
    walk.tap(select->getTabButton(UIPopupGameSelectPage::BOX_TAB), "the game select's box tab");
    director().step();
    walk.tap(select->getShopButton(), "the game select's shop button");
    director().advance(kSlide);
    UIPopupShopPage* shop = walk.need(title->getShopPage(), "the shop");
    if (shop == nullptr) {
        return;
    }
    walkTheShop(walk, *shop);
    walk.tap(findNamed(shop, "close"), "the shop's close button");
    director().advance(kSlide);
    // No wait follows, because startGame begins by letting the loading time run.
    walk.tap(select->getStartButton(), "the game select's start button");
}
