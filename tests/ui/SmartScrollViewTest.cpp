#include "ui/SmartScrollView.h"

#include "support/SceneRig.h"

#include "engine/core/GLView.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;

namespace {

// A 200 x 200 view at (100, 100) over a 400 x 400 container zoomed about its centre: positioned by its
// unzoomed lower-left corner, as the limits expect.
class SmartScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.runScene();
        auto* container = engine::Node::create();
        container->setContentSize({400, 400});
        container->setAnchorPoint({0.5f, 0.5f});
        container->setIgnoreAnchorPointForPosition(true);
        view = SmartScrollView::create({200, 200}, container);
        ASSERT_NE(view, nullptr);
        view->setPosition(100, 100);
        rig.scene()->addChild(view);
        // Start in the middle of the content, well inside the limits [-200, 0].
        view->setContentOffset({-100, -100});
    }

    Vec2 offset() const { return view->getContentOffset(); }

    SceneRig rig;
    SmartScrollView* view = nullptr;
};

TEST(SmartScrollViewInit, MakesA200ViewWithAnEmptyContainerAtTheOriginAndRoomToZoom) {
    SceneRig rig;
    SmartScrollView* view = SmartScrollView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), engine::Size(200, 200));
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContainer()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(view->getDirection(), engine::ContainerScrollView::Direction::Both);
    EXPECT_TRUE(view->isBounceable());
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_TRUE(view->isElastic());
    EXPECT_EQ(view->getMinScale(), 0.5f);
    EXPECT_EQ(view->getMaxScale(), 1.5f);
}

// The start threshold is 7/160 inch: 7 units at 160 dpi, 14 at 320 (scale 1). A move below it is
// ignored, lifting after it moves nothing and starts no momentum; the first move past it moves nothing.
TEST_F(SmartScrollViewTest, TheStartThresholdIsInInchesOfTheDevice) {
    struct Case {
        float dpi;
        float ignored;
        float starts;
    };
    for (const Case& c : {Case{160, 6, 8}, Case{320, 13, 15}}) {
        SCOPED_TRACE(c.dpi);
        rig.director().getOpenGLView()->setDpi(c.dpi);
        view->setContentOffset({-100, -100});
        rig.touchDown({200, 200});
        rig.touchMove({200, 200 - c.ignored});
        EXPECT_FALSE(view->isTouchMoved());
        rig.touchUp({200, 200 - c.ignored});
        rig.step(3);
        EXPECT_EQ(offset(), Vec2(-100, -100));
        EXPECT_FALSE(view->isScheduled("momentum"));

        rig.touchDown({200, 200});
        rig.touchMove({200, 200 - c.starts});
        EXPECT_TRUE(view->isTouchMoved());
        EXPECT_EQ(offset(), Vec2(-100, -100)) << "the move that starts the drag moves nothing";
        rig.touchMove({200 - 10, 200 - c.starts - 20});
        EXPECT_EQ(offset(), Vec2(-110, -120));
        rig.touchUp({200 - 10, 200 - c.starts - 20});
        rig.advance(3);
    }
}

// Outside the limits a move goes at 0.35 of the finger's speed, on each axis by its own position.
TEST_F(SmartScrollViewTest, DragsOutsideTheLimitsAreDamped) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 move;
        Vec2 moved;
    };
    const Case cases[] = {
        {"past the top edge", {-100, 10}, {0, 20}, {0, 7}},
        {"past the bottom edge", {-100, -210}, {0, -20}, {0, -7}},
        {"past the left edge", {10, -100}, {20, 0}, {7, 0}},
        {"past the right, inside vertically", {-210, -100}, {-20, 20}, {-7, 20}},
        {"inside", {-100, -100}, {20, 20}, {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentOffset(c.start);
        rig.touchDown({200, 200});
        rig.touchMove({200, 190});
        rig.touchMove(Vec2{200, 190} + c.move);
        EXPECT_NEAR(offset().x, c.start.x + c.moved.x, 1e-3);
        EXPECT_NEAR(offset().y, c.start.y + c.moved.y, 1e-3);
        rig.touchUp(Vec2{200, 190} + c.move);
        rig.advance(3);
    }
}

TEST_F(SmartScrollViewTest, MomentumShrinksFivePercentAFrameAndStopsAtOnePoint) {
    auto* container = view->getContainer();
    container->setContentSize({4000, 4000});
    view->setContentOffset({-1000, -1000});
    rig.touchDown({200, 200});
    rig.touchMove({200, 190});
    rig.touchMove({200, 170});
    rig.touchUp({200, 170});
    ASSERT_EQ(offset(), Vec2(-1000, -1020));
    // 20 · 0.95^n ≤ 1 first at n = 59: the frame that moves by 20 · 0.95^58 is the last.
    float expected = -1020;
    float step = 20;
    for (int frame = 1; frame <= 59; ++frame) {
        rig.step();
        expected -= step;
        step *= 0.95f;
        ASSERT_NEAR(offset().y, expected, 0.01f) << "frame " << frame;
        ASSERT_EQ(view->isScheduled("momentum"), frame < 59) << "frame " << frame;
    }
    EXPECT_EQ(offset().x, -1000);
}

TEST_F(SmartScrollViewTest, MomentumEndsAtTheInsetAndSettlesBackInside) {
    view->setContentOffset({-100, -190});
    rig.touchDown({200, 200});
    rig.touchMove({200, 190});
    rig.touchMove({200, 160});
    rig.touchUp({200, 160});
    rig.step(4);
    EXPECT_FALSE(view->isScheduled("momentum")) << "stopped at the bounce inset, 40 below the limit";
    rig.advance(1);
    EXPECT_EQ(offset(), Vec2(-100, -200));
}

TEST_F(SmartScrollViewTest, PinchZoomIsClampedAndLeavesTheContentInsideAfterwards) {
    // Fingers 50 apart spread to 150: three times, held at 1.5.
    rig.touchDown({180, 200}, 0);
    rig.touchDown({230, 200}, 1);
    rig.touchMove({330, 200}, 1);
    EXPECT_EQ(view->getZoomScale(), 1.5f);
    rig.touchUp({330, 200}, 1);
    rig.touchUp({180, 200}, 0);
    rig.advance(1);
    const Vec2 high = view->maxContainerOffset();
    const Vec2 low = view->minContainerOffset();
    EXPECT_GE(offset().x, low.x);
    EXPECT_LE(offset().x, high.x);
    EXPECT_GE(offset().y, low.y);
    EXPECT_LE(offset().y, high.y);

    rig.touchDown({120, 200}, 0);
    rig.touchDown({280, 200}, 1);
    rig.touchMove({130, 200}, 1);
    EXPECT_EQ(view->getZoomScale(), 0.5f);
    rig.touchUp({130, 200}, 1);
    rig.touchUp({120, 200}, 0);
}

TEST_F(SmartScrollViewTest, APinchWhoseFingersStartOnOnePointLeavesTheZoomAlone) {
    rig.touchDown({200, 200}, 0);
    rig.touchDown({200, 200}, 1);
    rig.touchMove({260, 200}, 1);
    EXPECT_TRUE(std::isfinite(view->getZoomScale()));
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_TRUE(std::isfinite(offset().x) && std::isfinite(offset().y));
}

// At 1.5 the zoomed container's left edge sits on the view's left edge at max offset x = w · 0.25, its
// right edge on the view's right at min offset x.
TEST_F(SmartScrollViewTest, LimitsAtZoomOnePointFivePutTheEdgesOnTheView) {
    view->setZoomScale(1.5f);
    EXPECT_EQ(view->maxContainerOffset(), Vec2(100, 100));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-300, -300));
    view->setContentOffset(view->maxContainerOffset());
    const engine::Rect box = view->getContainer()->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 0);
    EXPECT_FLOAT_EQ(box.getMinY(), 0);
    view->setContentOffset(view->minContainerOffset());
    EXPECT_FLOAT_EQ(view->getContainer()->getBoundingBox().getMaxX(), 200);
}

} // namespace
