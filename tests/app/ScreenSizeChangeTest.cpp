#include "app/Game.h"
#include "app/ScreenMetrics.h"
#include "board/UIHeaderNode.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "scenes/GameFlowSandbox.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"
#include "ui/SmartButton.h"

#include "support/LetterboxPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr engine::Size kPortrait{1080, 1920};
constexpr engine::Size kLandscape{1920, 1080};

// A finger on that pixel, mapped to the scene as the hosts map touches.
void tapPixel(GameFlowSandbox& flow, engine::Vec2 pixel) {
    flow.rig().tap(flow.rig().director().getOpenGLView()->windowToDesign(pixel));
}

// The title's start and play buttons, each tapped where it shows: the fade to the loading screen begins.
void tapPlayOnTheTitle(GameFlowSandbox& flow, engine::Size layout, engine::Size frame) {
    auto* title = flow.running<TitleScene>();
    ASSERT_NE(title, nullptr);
    tapPixel(flow, shownAt(centreOf(*title->getStartButton()), layout, frame));
    flow.rig().advance(0.8);
    ASSERT_NE(title->getGameSelectPage(), nullptr) << "the start button was hit";
    tapPixel(flow, shownAt(centreOf(*title->getGameSelectPage()->getStartButton()), layout, frame));
    ASSERT_TRUE(flow.rig().director().isInTransition()) << "the play button was hit";
}

// The loading screen as a fresh launch at the frame lays it out.
std::string loadingScreenLaunchedAt(engine::Size frame) {
    GameFlowSandbox flow({frame});
    flow.launchToTitle();
    tapPlayOnTheTitle(flow, ScreenMetrics::forFrame(frame).screenSize, frame);
    flow.rig().step();
    flow.rig().advance(0.35);
    return flow.rig().dumpTree();
}

} // namespace

// Rotated on the title: the title keeps its layout, shown whole between bars, and its buttons and
// popups work where they show; the next screen is laid out as a launch in the new frame lays it out.
TEST(ScreenSizeChange, TheRunningScreenKeepsItsLayoutAndTheNextOneIsLaidOutForTheNewFrame) {
    const std::string fresh = loadingScreenLaunchedAt(kLandscape);
    const ScreenMetrics launched = ScreenMetrics::forFrame(kPortrait);
    const ScreenMetrics rotated = ScreenMetrics::forFrame(kLandscape);
    ASSERT_NE(launched.screenSize, rotated.screenSize);

    GameFlowSandbox flow({kPortrait});
    flow.launchToTitle();
    flow.rig().advance(1.0);
    engine::GLView& view = *flow.rig().director().getOpenGLView();
    view.setFrameSize(kLandscape);
    flow.rig().step();
    EXPECT_EQ(Game::SCREEN_SIZE, launched.screenSize);
    EXPECT_NEAR(view.getViewportSize().height, kLandscape.height, 0.01f) << "the whole title, not a cut of it";
    EXPECT_NEAR(view.getViewportSize().width,
                kLandscape.height * launched.screenSize.width / launched.screenSize.height, 0.01f)
        << "undistorted";

    auto* title = flow.running<TitleScene>();
    ASSERT_NE(title, nullptr);
    tapPixel(flow, shownAt(centreOf(*title->getHeader()->getMenuButton()), launched.screenSize, kLandscape));
    ASSERT_NE(title->getMenuPage(), nullptr) << "the menu button was hit";
    EXPECT_EQ(title->getMenuPage()->getPosition(), launched.screenCenter) << "a popup of the title is centred on it";
    title->menuCloseBtnCallback(nullptr);
    flow.rig().advance(0.4);

    tapPlayOnTheTitle(flow, launched.screenSize, kLandscape);
    flow.rig().step();
    EXPECT_NEAR(view.getViewportSize().height, kLandscape.height, 0.01f)
        << "the title, fading out, is still shown as it was laid out";
    EXPECT_LT(view.getViewportSize().width, kLandscape.width);
    flow.rig().advance(0.35);
    ASSERT_NE(flow.running<LoadingScene>(), nullptr);
    EXPECT_EQ(Game::SCREEN_SIZE, rotated.screenSize);
    EXPECT_EQ(Game::SCREEN_CENTER, rotated.screenCenter);
    EXPECT_EQ(view.getViewportOrigin(), engine::Vec2(0, 0));
    EXPECT_EQ(view.getViewportSize(), kLandscape) << "the new screen fills the frame";
    EXPECT_EQ(flow.rig().dumpTree(), fresh);
}
