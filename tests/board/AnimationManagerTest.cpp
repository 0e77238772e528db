/*
 * Plays the two eased moves on a node in a running scene, advancing time by hand and reading
 * position and visibility in between. The arriving move waits hidden and then glides in; the
 * leaving move glides out and ends hidden. Durations are checked separately, without a scene.
 */
#include "board/AnimationManager.h"

#include "support/SceneRig.h"

#include "engine/core/Node.h"

#include <gtest/gtest.h>

namespace {

class AnimationManagerTest : public ::testing::Test {
protected:
    AnimationManagerTest() {
        rig.runScene();
        node = engine::Node::create();
        node->setPosition(100, 100);
        rig.scene()->addChild(node);
    }

    SceneRig rig;
    engine::Node* node = nullptr;
};

// A negative duration asks for one derived from distance and speed: 1800 units in 2 s or 1 s means
// 900 or 1800 units a second. The 0.3 is taken as given.
TEST(AnimationManagerDuration, StandardSpeedIsTwiceAsFastLeaving) {
    EXPECT_FLOAT_EQ(AnimationManager::durationFor({0, 0}, {0, 1800}, -1, AnimationManager::EASE_OUT_SPEED), 2.0f);
    EXPECT_FLOAT_EQ(AnimationManager::durationFor({0, 0}, {0, 1800}, -1, AnimationManager::EASE_IN_SPEED), 1.0f);
    EXPECT_FLOAT_EQ(AnimationManager::durationFor({0, 0}, {0, 1800}, 0.3f, AnimationManager::EASE_OUT_SPEED), 0.3f);
}

TEST_F(AnimationManagerTest, EaseOutWaitsHiddenAtTheStartThenArrives) {
    AnimationManager::moveWithEaseOut(node, {0, 0}, {0, 1800}, 0.5f, -1);
    rig.advance(0.4);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
    rig.advance(0.2);
    EXPECT_TRUE(node->isVisible());
    // Exponential ease-out: a quarter of the time, most of the way.
    rig.advance(0.4);
    // One second in, the 0.5 s wait is over and a quarter of the 2 s move has run: 1 - 2^(-2.5) is
    // about 0.82, so y is near 1482.
    EXPECT_GT(node->getPosition().y, 1400);
    rig.advance(1.51);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 1800));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationManagerTest, EaseInLeavesFromWhereTheNodeIsAndHidesItInItsParent) {
    // The start point only sets the speed: 1800 units, one second.
    AnimationManager::moveWithEaseIn(node, {500, 0}, {500, 1800}, 0, -1);
    rig.advance(0.5);
    EXPECT_TRUE(node->isVisible());
    // Ease-in of rate 3 from (100, 100): at half time an eighth of the way.
    EXPECT_NEAR(node->getPosition().x, 100 + 400 / 8.0f, 1);
    EXPECT_NEAR(node->getPosition().y, 100 + 1700 / 8.0f, 1);
    rig.advance(0.51);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), engine::Vec2(500, 1800));
    // Hidden but not removed: the node can be shown again without being added again.
    EXPECT_EQ(node->getParent(), rig.scene());
}

} // namespace
