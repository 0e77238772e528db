#include "scenes/GameFlowSandbox.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"

#include "model/PieceManager.h"
#include "model/ShopManager.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "pages/UIPopupShopPage.h"
#include "services/LanguageCode.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include <gtest/gtest.h>

namespace {

// From the title's tap to an open game select page.
UIPopupGameSelectPage* openGameSelect(GameFlowSandbox& flow) {
    flow.rig().tap({320, 400});
    flow.rig().advance(0.8);
    return flow.running<TitleScene>()->getGameSelectPage();
}

engine::Node* rowButton(UIPopupGameSelectPage* page, UIPopupGameSelectPage::Tab tab, int item) {
    for (engine::Button* button : page->getRowButtons(tab)) {
        if (button->getTag() == item) {
            return button;
        }
    }
    return nullptr;
}

// Launch to the title, the shop from the game select page, a box bought and chosen, the language
// switched, play, the loading wait, start, and (without a game scene yet) back to the title; then a
// restart on the same settings keeps what was chosen and earned.
TEST(GameFlow, FromLaunchThroughTheShopAndLoadingBackToTheTitleAndARestartKeepsTheChoices) {
    GameFlowSandbox flow;
    flow.launch();
    flow.game().addCoin(1700);
    ASSERT_NE(flow.running<SplashScene>(), nullptr);
    flow.rig().advance(3.4);
    ASSERT_NE(flow.running<TitleScene>(), nullptr);

    UIPopupGameSelectPage* select = openGameSelect(flow);
    ASSERT_NE(select, nullptr);
    flow.tapNode(select->getShopButton());
    flow.rig().advance(0.35);
    UIPopupShopPage* shop = flow.running<TitleScene>()->getShopPage();
    ASSERT_NE(shop, nullptr);
    flow.tapNode(shop->getBuyButton(GameConstant::LUNCH_BOX, 1));
    flow.rig().advance(0.35);
    flow.tapNode(shop->getDialog()->getConfirmButton());
    EXPECT_EQ(flow.game().getCoin(), 700);
    flow.tapNode(shop->getBaseNode()->getChildByName("close"));
    flow.rig().advance(0.35);
    EXPECT_EQ(flow.running<TitleScene>()->getShopPage(), nullptr);

    flow.tapNode(rowButton(select, UIPopupGameSelectPage::BOX_TAB, 1));
    EXPECT_EQ(flow.game().getSelectedLunchBoxIndex(), 1);
    flow.tapNode(select->getStartButton());
    flow.rig().advance(0.35);
    LoadingScene* loading = flow.running<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    flow.rig().advance(7.1);
    flow.tapNode(loading->getStartButton());
    flow.rig().advance(0.8);
    GameScene* game = flow.running<GameScene>();
    ASSERT_NE(game, nullptr) << "the loading scene hands over to the game";
    flow.game().removeBlockPuzzle();
    flow.rig().director().replaceScene(TitleScene::create(), GameScene::LEAVE_FADE_SECONDS);
    flow.rig().advance(0.4);
    TitleScene* title = flow.running<TitleScene>();
    ASSERT_NE(title, nullptr) << "the result page's way back";

    // What the language page does, then its change callback.
    LocaleManager::getInstance().setLanguage(JAPANESE);
    title->langSelectChangeCallback(title);
    flow.rig().step();
    EXPECT_NO_MISSING_ASSETS(flow.rig());

    flow.restart();
    Game* hub = Game::getInstance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(LocaleManager::getInstance().getLanguage(), JAPANESE);
    EXPECT_EQ(hub->getGameManager()->getSelectedLunchBoxIndex(), 1);
    EXPECT_EQ(hub->getGameManager()->getSelectedLunchMatIndex(), 0);
    EXPECT_EQ(hub->getGameManager()->getCoin(), 700);
    EXPECT_TRUE(hub->getGameManager()->getShopManager()->hasBoughtLunchBox(1));
}

// Every picture the splash, the title, the loading scene and the pages of this flow ask for is in the
// sheets the splash loads for each of the four languages.
TEST(GameFlow, NoFrameIsMissingInAnyLanguage) {
    for (const int language : {ENGLISH, JAPANESE, CHINESE_TRADITIONAL, CHINESE_SIMPLIFIED}) {
        SCOPED_TRACE(language);
        GameFlowSandbox flow;
        flow.hub().deviceLanguage = language;
        flow.launch();
        flow.game().setHighestNumLevel(11);
        PieceManager* pieces = flow.game().getPieceManager();
        pieces->buy(pieces->getPieceIndexList(3, false).at(1));
        flow.game().addCoin(1200);
        flow.rig().advance(3.4);

        UIPopupGameSelectPage* select = openGameSelect(flow);
        ASSERT_NE(select, nullptr);
        flow.tapNode(select->getTabButton(UIPopupGameSelectPage::CLOTH_TAB));
        flow.tapNode(select->getShopButton());
        flow.rig().advance(0.35);
        UIPopupShopPage* shop = flow.running<TitleScene>()->getShopPage();
        for (const auto tab : {GameConstant::LUNCH_MAT, GameConstant::TOPPING, GameConstant::PIECE}) {
            flow.tapNode(shop->getTabButton(tab));
        }
        flow.tapNode(shop->getBuyButton(GameConstant::LUNCH_BOX, 1));
        flow.rig().advance(0.35);
        // A cheap food and one out of reach: the price line, then the bought form; the short notice.
        shop->buyPieceBtnCallback(flow.rig().findIf([&](const engine::Node& node) {
            return node.getName() == "buyFood" && pieces->getPieceData(node.getTag())->getPrice() <= 1200;
        }));
        flow.rig().advance(0.35);
        ASSERT_NE(shop->getBuyFoodPage(), nullptr);
        flow.tapNode(shop->getBuyFoodPage()->getButton());
        flow.rig().advance(0.35);
        UIPopupShopBuyPiecePage* shortPage = UIPopupShopBuyPiecePage::create(
            32, [](engine::Ref*) {}, [](int) {});
        flow.rig().scene()->addChild(shortPage);
        shortPage->show();
        flow.rig().step();

        flow.rig().director().replaceScene(LoadingScene::create(), LoadingScene::FADE_SECONDS);
        flow.rig().advance(7.5);
        EXPECT_NO_MISSING_ASSETS(flow.rig());
    }
}

} // namespace
