/*
 * Drives the game select page over the title scene and checks its tabs, its rows of owned boxes
 * and cloths, its points and its random food option. The fixture launches the app to the title,
 * and each test calls open() to build the page with callbacks that record what was chosen. What a
 * test buys before open() is in the first build of the lists; what it buys afterwards appears only
 * once refresh() is called. A disabled button stands for the current choice, both for tabs and for
 * rows.
 */
#include "pages/UIPopupGameSelectPage.h"

#include "scenes/GameFlowSandbox.h"

#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"
#include "model/PieceManager.h"
#include "model/ShopManager.h"
#include "ui/SmartButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tab = UIPopupGameSelectPage::Tab;

class GameSelectPageTest : public ::testing::Test {
protected:
    void SetUp() override { flow.launchToTitle(); }

    UIPopupGameSelectPage* open() {
        // The first callback is ignored. The others count plays and shop visits and collect the
        // chosen indexes in order, so a choice reported twice would show as two entries.
        page = UIPopupGameSelectPage::create(
            [](engine::Ref*) {}, [this](engine::Ref*) { ++plays; }, [this](int index) { boxes.push_back(index); },
            [this](int index) { cloths.push_back(index); }, [this](engine::Ref*) { ++shops; });
        page->setPosition(Game::SCREEN_CENTER);
        flow.rig().scene()->addChild(page, 3010);
        page->showFromTop(0.3f);
        // Slightly longer than the 0.3 second slide, so the page is at rest and taps land on its
        // buttons.
        flow.rig().advance(0.35);
        return page;
    }
    // Finds a row by the item number in its tag, not by its place in the list. The tests use the
    // result unchecked, so they must ask for an item that is owned and a tab that has been built.
    engine::Button* rowOf(Tab tab, int item) {
        for (engine::Button* button : page->getRowButtons(tab)) {
            if (button->getTag() == item) {
                return button;
            }
        }
        return nullptr;
    }

    GameFlowSandbox flow;
    UIPopupGameSelectPage* page = nullptr;
    std::vector<int> boxes;
    std::vector<int> cloths;
    int plays = 0;
    int shops = 0;
};

TEST_F(GameSelectPageTest, OpensSilentlyOnTheBoxTabWithTheOwnedBoxesAndTheSelectedOneHighlighted) {
    // Counted before opening because the launch may have played sounds already; only the
    // difference matters.
    const size_t soundsBefore = flow.sounds().playedFiles().size();
    open();
    EXPECT_EQ(flow.sounds().playedFiles().size(), soundsBefore);
    EXPECT_EQ(page->getTab(), UIPopupGameSelectPage::BOX_TAB);
    EXPECT_FALSE(page->getTabButton(UIPopupGameSelectPage::BOX_TAB)->isEnabled());
    EXPECT_TRUE(page->getTabButton(UIPopupGameSelectPage::CLOTH_TAB)->isEnabled());
    EXPECT_EQ(page->getTabPage(UIPopupGameSelectPage::CLOTH_TAB), nullptr) << "built on its first visit";
    ASSERT_EQ(page->getRowButtons(UIPopupGameSelectPage::BOX_TAB).size(), 1u);
    EXPECT_FALSE(rowOf(UIPopupGameSelectPage::BOX_TAB, 0)->isEnabled());
    EXPECT_EQ(page->getPointLabel()->getString(), "0pt");
    EXPECT_FALSE(page->getRandomOffButton()->isVisible()) << "no food bought, no option";
    EXPECT_FALSE(page->getRandomOnButton()->isVisible());
}

TEST_F(GameSelectPageTest, ThreeBoxesSitAtTheTopWithoutScrollingAndFourScroll) {
    ShopManager* shop = flow.game().getShopManager();
    // Together with item 0, which is owned from the start, these make three rows.
    shop->buyItem(GameConstant::LUNCH_BOX, 1);
    shop->buyItem(GameConstant::LUNCH_BOX, 2);
    open();
    const engine::ScrollView* list = dynamic_cast<engine::ScrollView*>(flow.rig().findIf(
        [](const engine::Node& node) { return dynamic_cast<const engine::ScrollView*>(&node) != nullptr; },
        page->getTabPage(UIPopupGameSelectPage::BOX_TAB)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), engine::ScrollView::Direction::None);
    // The list is raised by whatever three rows leave free of the 330 units, which puts the rows
    // at the top instead of the bottom.
    EXPECT_FLOAT_EQ(list->getPositionY(), -185 + (330 - 3 * UIPopupGameSelectPage::ROW_HEIGHT));

    shop->buyItem(GameConstant::LUNCH_BOX, 3);
    page->refresh();
    // Looked up again because the refresh may have replaced the list, and the earlier pointer
    // would then be stale.
    list = dynamic_cast<engine::ScrollView*>(flow.rig().findIf(
        [](const engine::Node& node) { return dynamic_cast<const engine::ScrollView*>(&node) != nullptr; },
        page->getTabPage(UIPopupGameSelectPage::BOX_TAB)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(page->getRowButtons(UIPopupGameSelectPage::BOX_TAB).size(), 4u);
}

TEST_F(GameSelectPageTest, ClickingAnotherBoxHighlightsItAndReportsItOnceWhileTheSelectedOneTakesNoClick) {
    flow.game().getShopManager()->buyItem(GameConstant::LUNCH_BOX, 2);
    open();
    flow.tapNode(rowOf(UIPopupGameSelectPage::BOX_TAB, 0));
    EXPECT_TRUE(boxes.empty());
    flow.tapNode(rowOf(UIPopupGameSelectPage::BOX_TAB, 2));
    // Holds exactly one entry: the tap on the selected box 0 added nothing and the tap on box 2
    // was reported once.
    EXPECT_EQ(boxes, std::vector<int>{2});
    EXPECT_TRUE(rowOf(UIPopupGameSelectPage::BOX_TAB, 0)->isEnabled());
    EXPECT_FALSE(rowOf(UIPopupGameSelectPage::BOX_TAB, 2)->isEnabled());

    flow.tapNode(page->getStartButton());
    flow.tapNode(page->getShopButton());
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(shops, 1);
}

TEST_F(GameSelectPageTest, ARefreshAfterShoppingShowsTheCheckBoxRebuildsChangedListsAndSpacesThePoints) {
    open();
    // Visiting the cloth tab and going back leaves its page built but hidden, which is the state
    // the refresh has to deal with.
    flow.tapNode(page->getTabButton(UIPopupGameSelectPage::CLOTH_TAB));
    flow.tapNode(page->getTabButton(UIPopupGameSelectPage::BOX_TAB));
    ASSERT_NE(page->getTabPage(UIPopupGameSelectPage::CLOTH_TAB), nullptr);

    flow.game().addCoin(900);
    flow.game().getShopManager()->buyItem(GameConstant::LUNCH_MAT, 4);
    PieceManager* pieces = flow.game().getPieceManager();
    pieces->buy(pieces->getPieceIndexList(2, false).at(1));
    page->refresh();
    // Still the full 900 after both purchases, so buying through these calls takes no points off.
    EXPECT_EQ(page->getPointLabel()->getString(), "900pt");
    EXPECT_EQ(page->getTabPage(UIPopupGameSelectPage::CLOTH_TAB), nullptr) << "its list changed while hidden";
    EXPECT_TRUE(page->getRandomOffButton()->isVisible());
    EXPECT_FALSE(page->getRandomOnButton()->isVisible());

    flow.tapNode(page->getTabButton(UIPopupGameSelectPage::CLOTH_TAB));
    // This visit builds the cloth page again, now with the new cloth beside the one owned from the
    // start.
    EXPECT_EQ(page->getRowButtons(UIPopupGameSelectPage::CLOTH_TAB).size(), 2u);
    // The off button is the one shown while the option is off; tapping it switches the option on
    // and swaps the two buttons.
    flow.tapNode(page->getRandomOffButton());
    EXPECT_TRUE(flow.game().isRandomPiece());
    EXPECT_TRUE(page->getRandomOnButton()->isVisible());
}

} // namespace
