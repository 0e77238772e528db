/*
 * Drives a scroll view with simulated touches and frames, then checks the offset of its container.
 * The fixture puts a 200 by 200 view at (100, 100) over 400 by 400 content, so touches near (150,
 * 150) land inside it and both axes have room to scroll.
 */
#include "engine/core/ContainerScrollView.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

using engine::ContainerScrollView;
using engine::Vec2;

namespace {

class ContainerScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.runScene();
        view = ContainerScrollView::create();
        view->setPosition(100, 100);
        view->getContainer()->setContentSize({400, 400});
        rig.scene()->addChild(view);
    }
    SceneRig rig;
    ContainerScrollView* view = nullptr;
};

} // namespace

TEST_F(ContainerScrollViewTest, StartsAsA200ViewWithItsContainerAtTheOrigin) {
    EXPECT_EQ(view->getViewSize(), engine::Size(200, 200));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The lower limit is view size minus content size, 200 - 400 = -200 on each axis.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-200, -200));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
}

TEST_F(ContainerScrollViewTest, TheFirstMovePastTheThresholdMovesNothing) {
    // At scale 1 and 160 dpi the threshold is 7 units: 5 is ignored, 10 starts the drag.
    rig.touchDown({150, 150});
    rig.touchMove({150, 145});
    EXPECT_FALSE(view->isTouchMoved());
    rig.touchMove({150, 140});
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The move that crossed the threshold only set a new starting point at 140, so this one
    // scrolls by 120 - 140 = -20 and not by the full -30.
    rig.touchMove({150, 120});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -20));
}

TEST_F(ContainerScrollViewTest, MomentumSlowsStopsAndSettlesInsideTheLimits) {
    rig.touchDown({150, 150});
    rig.touchMove({150, 160});
    rig.touchMove({150, 170});
    rig.touchUp({150, 170});
    // The container went 10 above its top limit; momentum ends at the inset and bounces back.
    rig.advance(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScheduled("momentum"));

    rig.touchDown({150, 150});
    rig.touchMove({150, 140});
    rig.touchMove({150, 130});
    rig.touchUp({150, 130});
    rig.advance(2);
    const float travelled = -view->getContentOffset().y;
    // 10 for the drag, then 10 * 0.95^k per frame until at most 1.
    EXPECT_GT(travelled, 10 + 9.5 * 10);
    EXPECT_LT(travelled, 10 + 200);
}

TEST_F(ContainerScrollViewTest, ZoomIsClampedToItsRange) {
    view->setMinScale(0.5f);
    view->setMaxScale(1.5f);
    view->setZoomScale(3);
    EXPECT_EQ(view->getZoomScale(), 1.5f);
    view->setZoomScale(0.1f);
    EXPECT_EQ(view->getZoomScale(), 0.5f);
}

TEST_F(ContainerScrollViewTest, AViewRemovedWithCleanUpMidTouchAndAddedAgainScrollsWithOneFinger) {
    // The scene's reference goes away on removal, so this one keeps the view alive until it is
    // added again.
    const engine::RefPtr<ContainerScrollView> kept(view);
    rig.touchDown({150, 150});
    view->removeFromParentAndCleanup(true);
    // The finger lifts while the view is outside the scene, so the view cannot learn of it this
    // way. Removal itself has to forget the touch, or the next finger would count as a second one.
    rig.touchUp({150, 150});
    rig.scene()->addChild(view);

    rig.touchDown({150, 150});
    rig.touchMove({150, 140});
    rig.touchMove({150, 120});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -20)) << "a drag, not a pinch with the lost finger";
}
