/*
 * Checks the screen layout derived from a device frame. The first test compares the numbers
 * forFrame returns with a table; the second applies a layout to a view and requires the view's own
 * policy and visible size to agree with the returned metrics.
 */
#include "app/ScreenMetrics.h"

#include <gtest/gtest.h>

using engine::ResolutionPolicy;

TEST(ScreenMetrics, FrameChoosesThePolicyAndTheVisibleScreen) {
    struct Case {
        engine::Size frame;
        ResolutionPolicy policy;
        engine::Size screen;
    };
    // With the width fixed at 640, 1080 x 1920 shows 640 * 1920 / 1080 = 1137.78 units of height.
    // With the height fixed at 1024, 1536 x 2048 shows 1024 * 1536 / 2048 = 768 units of width.
    const Case cases[] = {
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {640, 1137.78f}},
        {{1536, 2048}, ResolutionPolicy::FixedHeight, {768, 1024}},
        // Exactly 1 : 1.5 is not wide.
        {{1000, 1500}, ResolutionPolicy::FixedWidth, {640, 960}},
        {{2048, 1536}, ResolutionPolicy::FixedHeight, {1365.33f, 1024}},
        // No frame yet: laid out at the design size rather than dividing by zero.
        {{0, 0}, ResolutionPolicy::FixedWidth, {640, 1024}},
        {{0, 1280}, ResolutionPolicy::FixedWidth, {640, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        const ScreenMetrics metrics = ScreenMetrics::forFrame(c.frame);
        EXPECT_EQ(metrics.policy, c.policy);
        // The expected sizes are rounded to two decimals, hence the tolerance.
        EXPECT_NEAR(metrics.screenSize.width, c.screen.width, 0.01f);
        EXPECT_NEAR(metrics.screenSize.height, c.screen.height, 0.01f);
        EXPECT_NEAR(metrics.screenCenter.x, c.screen.width / 2, 0.01f);
        EXPECT_NEAR(metrics.screenCenter.y, c.screen.height / 2, 0.01f);
    }
}

TEST(ScreenMetrics, AppliedToAViewTheViewShowsTheSameScreen) {
    engine::GLView view("device", {1440, 3040});
    const ScreenMetrics metrics = ScreenMetrics::applyTo(view);
    EXPECT_EQ(view.getResolutionPolicy(), metrics.policy);
    // The design size stays as it is for a tall frame; the visible size is what grows.
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, ScreenMetrics::DESIGN_WIDTH);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, ScreenMetrics::DESIGN_HEIGHT);
    EXPECT_FLOAT_EQ(view.getVisibleSize().width, metrics.screenSize.width);
    EXPECT_FLOAT_EQ(view.getVisibleSize().height, metrics.screenSize.height);
}
