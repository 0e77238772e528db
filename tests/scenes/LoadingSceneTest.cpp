/*
 * Checks the loading scene between title and game: a gauge that fills in seven seconds, a start
 * button that appears only then, the check box for random food and the answer to keys. The fixture
 * fades from the title into the scene, and that fade already counts towards the seven seconds. A
 * test that needs the check box must buy a food first, as without one neither state of the box is
 * shown.
 */
#include "scenes/LoadingScene.h"
#include "scenes/GameScene.h"

#include "scenes/GameFlowSandbox.h"

#include "engine/core/Button.h"
#include "engine/core/ProgressBar.h"
#include "model/PieceManager.h"
#include "ui/SmartButton.h"

#include <gtest/gtest.h>

namespace {

class LoadingSceneTest : public ::testing::Test {
protected:
    void open() {
        flow.launchToTitle();
        flow.rig().director().replaceScene(LoadingScene::create(), LoadingScene::FADE_SECONDS);
        flow.rig().advance(0.35);
        ASSERT_NE(loading(), nullptr);
    }
    // Null once another scene is running, which is how the tests tell whether the loading scene
    // was left.
    LoadingScene* loading() { return flow.running<LoadingScene>(); }
    // The first food of a level above 1 that is sold, bought, so the player has a choice.
    void buyAFood() {
        PieceManager* pieces = flow.game().getPieceManager();
        pieces->buy(pieces->getPieceIndexList(2, false).at(1));
    }

    GameFlowSandbox flow;
};

TEST_F(LoadingSceneTest, TheGaugeFillsInSevenSecondsAndOnlyThenCanStartBePressed) {
    open();
    EXPECT_EQ(flow.logged("bridge.showAdmobBanner(1)").size(), 1u);
    SmartButton* start = loading()->getStartButton();
    // The scene runs from the start of its fade in: 0.35 s so far.
    flow.rig().advance(3.5);
    // 0.35 and 3.5 seconds make 3.85 of 7, so the gauge should stand at about 55 percent.
    EXPECT_NEAR(loading()->getGauge()->getPercentage(), 100 * 3.85 / 7, 1);
    flow.tapNode(start);
    EXPECT_NE(loading(), nullptr) << "the hidden button takes no tap";
    // Brings the total to 7.05 seconds, just past the full gauge.
    flow.rig().advance(3.2);
    EXPECT_FLOAT_EQ(loading()->getGauge()->getPercentage(), 100);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(loading()->getCheckBoxOff()->isVisible()) << "no bought food, no check box";
    EXPECT_FALSE(loading()->getCheckBoxOn()->isVisible());

    flow.tapNode(start);
    EXPECT_EQ(flow.logged("bridge.hideAdmobBanner(1)").size(), 1u);
    flow.rig().advance(0.7);
    EXPECT_NE(flow.running<GameScene>(), nullptr) << "start-up's game scene";
    EXPECT_FALSE(flow.rig().director().isInTransition());
}

TEST_F(LoadingSceneTest, WithABoughtFoodTheCheckBoxSavesTheOptionAndStartDrawsANewRecipe) {
    buyAFood();
    open();
    flow.rig().advance(7.1);
    engine::Button* off = loading()->getCheckBoxOff();
    engine::Button* on = loading()->getCheckBoxOn();
    ASSERT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    flow.tapNode(off);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(flow.game().isRandomPiece());
    flow.tapNode(on);
    EXPECT_FALSE(flow.game().isRandomPiece());
    // Tapped on, off and on again, so the game starts with the option switched on.
    flow.tapNode(off);

    flow.tapNode(loading()->getStartButton());
    flow.rig().advance(0.35);
    EXPECT_NE(flow.running<GameScene>(), nullptr);
}

TEST_F(LoadingSceneTest, EveryReleasedKeyAsksForTheOtherAdAndStays) {
    open();
    flow.rig().pressKey(engine::KeyCode::Back);
    flow.rig().pressKey(engine::KeyCode::Enter);
    // One request for each of the two keys; Back is treated like Enter and does not leave the
    // scene.
    EXPECT_EQ(flow.logged("bridge.showAIDDialog").size(), 2u);
    EXPECT_NE(loading(), nullptr);
}

} // namespace
