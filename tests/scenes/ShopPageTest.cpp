/*
 * Opens the shop popup over a running title scene and checks its rows, buttons, points and dialogs
 * after each tap. The fixture's open() sets the coin balance, builds the page with its callbacks
 * and waits out the entrance; a confirmed purchase comes back through the callback, which notes it
 * in `bought`, records it in the game and then has the page show it. The tests therefore compare
 * three things: what was reported, what the model holds and what the page displays. The last two
 * tests build the food page directly, without the shop.
 */
#include "pages/UIPopupShopPage.h"

#include "scenes/GameFlowSandbox.h"

#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "model/ModelSandbox.h"
#include "model/PieceManager.h"
#include "model/ShopManager.h"
#include "model/ToppingManager.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using GameConstant::ItemType;

// The shop as its owners use it: a purchase is recorded with GameManager::buyItem and then shown
// with the shop's buyItem.
class ShopPageTest : public ::testing::Test {
protected:
    // The shop is attached to the running scene, so a scene has to be up before open() is called.
    void SetUp() override { flow.launchToTitle(); }

    UIPopupShopPage* open(int points) {
        // Adds the difference, so the balance ends at exactly `points` whatever the launch left:
        // with 300 coins in hand, open(1500) adds 1200. It comes before create(), because the
        // buttons are expected to match this balance.
        flow.game().addCoin(points - flow.game().getCoin());
        shop = UIPopupShopPage::create([this](engine::Ref*) { closed = true; },
                                       [this](ItemType type, int index) {
                                           bought.emplace_back(type, index);
                                           // The game records the purchase first, so that the
                                           // page's buyItem on the next line finds the item owned
                                           // and the points already spent when it updates its rows
                                           // and its point label.
                                           flow.game().buyItem(type, index);
                                           // Reads the member when a purchase happens, not when
                                           // the lambda is made; by then create() has returned and
                                           // `shop` is set.
                                           shop->buyItem(type, index);
                                       });
        shop->setPosition(Game::SCREEN_CENTER);
        flow.rig().scene()->addChild(shop, 3015);
        shop->showFromTop(0.3f);
        // Longer than the 0.3 s entrance, so taps land on buttons that have stopped moving.
        flow.rig().advance(0.35);
        return shop;
    }
    void confirm() {
        // A failed ASSERT leaves only this helper, before the null dialog would be used; the
        // calling test goes on.
        ASSERT_NE(shop->getDialog(), nullptr);
        // The dialog needs time to arrive before its button can be tapped where it stands.
        flow.rig().advance(0.35);
        flow.tapNode(shop->getDialog()->getConfirmButton());
    }
    void openTab(ItemType tab) { flow.tapNode(shop->getTabButton(tab)); }

    GameFlowSandbox flow;
    UIPopupShopPage* shop = nullptr;
    bool closed = false;
    std::vector<std::pair<ItemType, int>> bought;
};

TEST_F(ShopPageTest, EachTabListsItsCatalogueWithOwnedItemsMarkedAndOnlyAffordableOnesEnabled) {
    // Bought before the page is built, so its row has to start out as owned. open() sets the
    // balance afterwards, so it is 1500 whatever this purchase did to the coins.
    flow.game().getShopManager()->buyItem(GameConstant::TOPPING, 1);
    open(1500);
    EXPECT_EQ(shop->getTab(), GameConstant::LUNCH_BOX);
    EXPECT_FALSE(shop->getTabButton(GameConstant::LUNCH_BOX)->isEnabled()) << "the chosen tab shows its light look";
    // The first tab is chosen by the page itself and not by a tap, so opening must make no sound.
    EXPECT_TRUE(flow.logged("sound").empty());

    struct Case {
        ItemType tab;
        int rows;
    };
    for (const Case c :
         {Case{GameConstant::LUNCH_BOX, 4}, Case{GameConstant::LUNCH_MAT, 7}, Case{GameConstant::TOPPING, 7}}) {
        // In the first case this taps the tab that is already chosen and disabled; the box list
        // must simply stay in view.
        openTab(c.tab);
        ASSERT_NE(shop->getTabPage(c.tab), nullptr);
        EXPECT_TRUE(shop->getTabPage(c.tab)->isVisible());
        for (int i = 0; i < c.rows; ++i) {
            // Price and ownership are taken from the price tables and the model, so the
            // expectation does not depend on what the page says about itself.
            int price = 0;
            bool owned = false;
            if (c.tab == GameConstant::LUNCH_BOX) {
                price = GAME_LUNCH_BOX_PRICE_ARRAY[i];
                owned = flow.game().getShopManager()->hasBoughtLunchBox(i);
            } else if (c.tab == GameConstant::LUNCH_MAT) {
                price = GAME_LUNCH_MAT_PRICE_ARRAY[i];
                owned = flow.game().getShopManager()->hasBoughtLunchMat(i);
            } else {
                price = flow.game().getToppingManager()->getToppingData(i)->getPrice();
                owned = flow.game().getToppingManager()->hasBoughtTopping(i);
            }
            const SmartButton* buy = shop->getBuyButton(c.tab, i);
            // Tests both directions at once: an owned row has no buy button, and a row that is not
            // owned must have one.
            EXPECT_EQ(buy == nullptr, owned) << c.tab << "/" << i;
            if (buy != nullptr) {
                // The button carries its price as its tag. With 1500 points a price of exactly
                // 1500 is still enabled and 1501 is not.
                EXPECT_EQ(buy->getTag(), price);
                EXPECT_EQ(buy->isEnabled(), price <= 1500) << c.tab << "/" << i;
            }
        }
    }
    EXPECT_EQ(shop->getBuyButton(GameConstant::LUNCH_BOX, 0), nullptr) << "the free box is owned from the start";
    EXPECT_EQ(shop->getBuyButton(GameConstant::TOPPING, 1), nullptr);
    // The loop ended on the topping tab, so the two lists opened before it have to be hidden by
    // now.
    EXPECT_FALSE(shop->getTabPage(GameConstant::LUNCH_BOX)->isVisible()) << "only the chosen tab shows";
    EXPECT_FALSE(shop->getTabPage(GameConstant::LUNCH_MAT)->isVisible());
}

TEST_F(ShopPageTest, BuyingTheThousandPointBoxShowsItBoughtSinksThePriceAndDarkensWhatIsNoLongerAffordable) {
    open(1500);
    // The mat tab is visited first to take hold of one of its buttons. The same pointer is read
    // again after the purchase, while the box tab is showing, so buying a box must not rebuild the
    // mat rows.
    openTab(GameConstant::LUNCH_MAT);
    SmartButton* cloth = shop->getBuyButton(GameConstant::LUNCH_MAT, 1);
    ASSERT_TRUE(cloth->isEnabled());
    openTab(GameConstant::LUNCH_BOX);
    flow.tapNode(shop->getBuyButton(GameConstant::LUNCH_BOX, 1));
    confirm();

    EXPECT_EQ(bought, (std::vector<std::pair<ItemType, int>>{{GameConstant::LUNCH_BOX, 1}}));
    EXPECT_EQ(shop->getBuyButton(GameConstant::LUNCH_BOX, 1), nullptr) << "the row shows it bought";
    // 1500 - 1000 = 500; the label below has to show the same figure as the model.
    EXPECT_EQ(flow.game().getCoin(), 500);
    EXPECT_EQ(shop->getPointLabel()->getString(), "500pt");
    EXPECT_EQ(flow.sounds().playedFiles().back(), UIPopupShopPage::BUY_SOUND);
    // This label lives only while the price sinks, so it is read before the clock moves on; 0.6 s
    // later it must be gone.
    const auto* spent = dynamic_cast<engine::Label*>(shop->getBaseNode()->getChildByName("spent"));
    ASSERT_NE(spent, nullptr);
    EXPECT_EQ(spent->getString(), "-1000");
    EXPECT_TRUE(cloth->isEnabled()) << "500 still buys a cloth";
    // Its price lies above the 500 points left, so the purchase of one box has to switch off the
    // button of another.
    EXPECT_FALSE(shop->getBuyButton(GameConstant::LUNCH_BOX, 2)->isEnabled());
    flow.rig().advance(0.6);
    EXPECT_EQ(shop->getBaseNode()->getChildByName("spent"), nullptr) << "the price has sunk and gone";
}

TEST_F(ShopPageTest, CancellingTheDialogSlidesItAwayAndBuysNothing) {
    open(1500);
    flow.tapNode(shop->getBuyButton(GameConstant::LUNCH_BOX, 1));
    flow.rig().advance(0.35);
    flow.tapNode(shop->getDialog()->getCancelButton());
    // The page lets go of the dialog at once, while the node itself stays in the tree until it has
    // slid away. That is why the child is looked up by name only after another 0.35 s.
    EXPECT_EQ(shop->getDialog(), nullptr);
    flow.rig().advance(0.35);
    EXPECT_EQ(shop->getChildByName("askBuy"), nullptr);
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(flow.game().getCoin(), 1500);
}

// A confirmation whose button the visible tab does not list must not buy item 0 of that tab: it
// reports nothing, saves nothing and only closes the dialog.
TEST_F(ShopPageTest, AConfirmationForAButtonOfAnotherTabReportsNothing) {
    open(1500);
    openTab(GameConstant::LUNCH_MAT);
    openTab(GameConstant::LUNCH_BOX);
    // The callback is called directly because a button on a hidden tab cannot be tapped.
    shop->buyBtnCallback(shop->getBuyButton(GameConstant::LUNCH_MAT, 2));
    // Taken after the dialog has opened and before it is confirmed, so any difference comes from
    // the confirmation.
    const auto before = ModelSandbox::storedEntries();
    confirm();
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(ModelSandbox::storedEntries(), before);
    EXPECT_EQ(shop->getDialog(), nullptr);
    // getDialog() is already null here, so the node is found by its name: a confirmed dialog is
    // hidden at once but has not yet left the tree.
    const auto* dialog = dynamic_cast<UIDialogNode*>(flow.rig().findByName("askBuy"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible()) << "closed as a confirmation closes it";
}

TEST_F(ShopPageTest, TheFoodTabOffersReachedLevelsAndSellsThroughTheBuyFoodPage) {
    // Set before open(), so the food rows are built for a game that has reached level 2 but not
    // level 5.
    flow.game().setHighestNumLevel(2);
    // A balance this large keeps the points from deciding which foods can be bought; the level has
    // to do it.
    open(100000);
    openTab(GameConstant::PIECE);
    PieceManager* pieces = flow.game().getPieceManager();
    // at() throws if a level lists fewer than two foods, so a changed catalogue fails the test
    // instead of reading past the end.
    const int reachedFood = pieces->getPieceIndexList(2, false).at(1);
    const int unreachedFood = pieces->getPieceIndexList(5, false).at(1);
    // Searches the tree afresh on each call, so after a purchase it reports the row as it is now.
    // A food whose row has lost its button gives null, which dynamic_cast passes through.
    auto buttonOf = [this](int food) {
        return dynamic_cast<SmartButton*>(flow.rig().findIf(
            [food](const engine::Node& node) { return node.getName() == "buyFood" && node.getTag() == food; }));
    };
    ASSERT_NE(buttonOf(unreachedFood), nullptr);
    EXPECT_FALSE(buttonOf(unreachedFood)->isTouchEnabled()) << "a level not reached takes no tap";

    const float scrolled = -200;
    // Moves the list away from its top; the purchase changes a row and must leave this offset as
    // it is.
    shop->getList(GameConstant::PIECE)->setInnerContainerPosition({0, scrolled});
    // Called directly, so the row does not have to be in view after the scroll.
    shop->buyPieceBtnCallback(buttonOf(reachedFood));
    UIPopupShopBuyPiecePage* buying = shop->getBuyFoodPage();
    ASSERT_NE(buying, nullptr);
    EXPECT_TRUE(buying->isBuyingForm());
    flow.rig().advance(0.35);
    flow.tapNode(buying->getButton());

    EXPECT_EQ(bought, (std::vector<std::pair<ItemType, int>>{{GameConstant::PIECE, reachedFood}}));
    EXPECT_TRUE(pieces->hasBoughtPiece(reachedFood));
    // The purchase has replaced the page: getBuyFoodPage() now gives the bought form. The old
    // pointer is still used below, which works because the buying form is hidden first and not
    // destroyed on the spot.
    UIPopupShopBuyPiecePage* boughtForm = shop->getBuyFoodPage();
    ASSERT_NE(boughtForm, nullptr);
    EXPECT_FALSE(boughtForm->isBuyingForm());
    EXPECT_FALSE(buying->isVisible()) << "the buying form steps aside at once";
    EXPECT_TRUE(boughtForm->isVisible());
    EXPECT_EQ(buttonOf(reachedFood), nullptr) << "the row shows the food bought";
    EXPECT_FLOAT_EQ(shop->getList(GameConstant::PIECE)->getInnerContainerPosition().y, scrolled)
        << "the list does not jump";

    flow.tapNode(boughtForm->getButton());
    // As with the dialog, the shop forgets the page at once and the node goes after its exit.
    EXPECT_EQ(shop->getBuyFoodPage(), nullptr);
    flow.rig().advance(0.35);
    EXPECT_EQ(flow.rig().findByName("boughtFood"), nullptr);
}

TEST_F(ShopPageTest, TheBuyFoodPageShowsThePriceLineOrWhyThePointsAreShort) {
    PieceManager* pieces = flow.game().getPieceManager();
    const int food = pieces->getPieceIndexList(3, false).at(2);
    const int price = pieces->getPieceData(food)->getPrice();
    struct Case {
        int points;
        bool enabled;
    };
    // One point short, exactly enough, and 300 over. For a price of 500 that is 499 (disabled,
    // with the "short" note), 500 (leaves "0") and 800 (leaves "300").
    for (const Case c : {Case{price - 1, false}, Case{price, true}, Case{price + 300, true}}) {
        flow.game().addCoin(c.points - flow.game().getCoin());
        UIPopupShopBuyPiecePage* page = UIPopupShopBuyPiecePage::create(
            food, [](engine::Ref*) {}, [](int) {});
        flow.rig().scene()->addChild(page);
        EXPECT_EQ(page->getButton()->isEnabled(), c.enabled) << c.points;
        EXPECT_EQ(page->getBaseNode()->getChildByName("short") != nullptr, !c.enabled) << c.points;
        const auto* left = dynamic_cast<engine::Label*>(page->getBaseNode()->getChildByName("left"));
        if (c.enabled) {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->getString(), std::to_string(c.points - price));
        } else {
            EXPECT_EQ(left, nullptr);
        }
        // Removed before the next pass, so two pages never stand on the scene together.
        page->removeFromParent();
    }
}

TEST_F(ShopPageTest, TheBoughtFormPopsItsFoodWithStars) {
    UIPopupShopBuyPiecePage* page = UIPopupShopBuyPiecePage::create(3, [](engine::Ref*) {});
    flow.rig().scene()->addChild(page);
    page->show();
    page->playBuyEffect();
    // The food starts at nothing, swells past its size to about 1.1 at 0.07 s and is back at 1 by
    // 0.17 s. The peak gets a tolerance because the clock need not land exactly on it.
    EXPECT_FLOAT_EQ(page->getFoodSprite()->getScale(), 0);
    flow.rig().advance(0.07);
    EXPECT_NEAR(page->getFoodSprite()->getScale(), 1.1f, 0.02);
    flow.rig().advance(0.1);
    EXPECT_FLOAT_EQ(page->getFoodSprite()->getScale(), 1.0f);
}

} // namespace
