/*
 * Fixes the timing rules of actions, updates and timers by moving the director's clock by hand and
 * reading the nodes after each tick. The fixture runs an empty scene with one node in it;
 * runAction merely starts an action, and time passes when the director is stepped. A plain step is
 * one frame, a step with a number is a single tick of that many seconds, and advance covers its
 * span frame by frame. Within a tick actions come first, then updates and timers. The ease curves
 * are checked on their own, without a director.
 */
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Vec2;
namespace act = engine;

namespace {

constexpr double kFrame = 1.0 / 60;

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.runWithScene(engine::Scene::create());
        node = Node::create();
        director.getRunningScene()->addChild(node);
    }
    Director& director = Director::getInstance();
    // A plain pointer, valid while the scene holds the node; tests that detach a node and go on
    // using it take a RefPtr first.
    Node* node = nullptr;
    FreshProcessState freshState;
};

} // namespace

TEST(Ease, CurvesMatchTheirFormulas) {
    struct Case {
        engine::Ease ease;
        double t;
        double expected;
    };
    // The overshoot constant of the back curves. At 0.5 it takes backIn to about -0.088 and
    // backOut to about 1.088, both outside 0 to 1.
    const double s = 1.70158;
    // bounceOut is made of four parabolas that meet at 1/2.75, 2/2.75 and 2.5/2.75, about 0.364,
    // 0.727 and 0.909. The times 0.2, 0.5, 0.8 and 0.95 fall one in each.
    const Case cases[] = {
        {engine::Ease::exponentialOut(), 0.5, 1 - std::pow(2, -5)},
        {engine::Ease::exponentialOut(), 1.0, 1.0},
        {engine::Ease::in(3), 0.5, 0.125},
        {engine::Ease::backIn(), 0.5, 0.25 * ((s + 1) * 0.5 - s)},
        {engine::Ease::backOut(), 0.5, 0.25 * ((s + 1) * -0.5 + s) + 1},
        {engine::Ease::bounceOut(), 0.2, 7.5625 * 0.04},
        {engine::Ease::bounceOut(), 0.5, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
        {engine::Ease::bounceOut(), 0.8, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
        {engine::Ease::bounceOut(), 0.95, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
        {engine::Ease::bounceOut(), 1.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.ease.apply(c.t), c.expected, 1e-9) << "t=" << c.t;
    }
}

TEST(Ease, EveryCurveStartsAndEndsExactly) {
    for (const engine::Ease ease : {engine::Ease::linear(), engine::Ease::exponentialOut(), engine::Ease::in(3),
                                    engine::Ease::backIn(), engine::Ease::backOut(), engine::Ease::bounceOut()}) {
        // Compared without tolerance, so that an eased action ends on its target. The plain
        // exponential formula would give 1 - 2^-10 at 1, so that curve needs its end handled
        // apart.
        EXPECT_EQ(ease.apply(0.0), 0.0) << static_cast<int>(ease.kind);
        EXPECT_EQ(ease.apply(1.0), 1.0) << static_cast<int>(ease.kind);
    }
}

TEST_F(ActionsTest, NothingRunsInsideRunAndLeadingInstantsRunOnTheFirstStep) {
    std::vector<std::string> calls;
    // The first step runs through all that takes no time: hide, place at (5, 5), a zero-length
    // move to (6, 5) and the first call. The rest of that frame already counts towards the delay.
    node->runAction(act::sequence({act::hide(), act::place({5, 5}), act::moveBy(0, {1, 0}),
                                   act::call([&] { calls.push_back("first"); }), act::delay(0.5),
                                   act::call([&] { calls.push_back("late"); })}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(calls.empty());
    director.step();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(6, 5));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // With the first step this makes 29 frames of the 30 in half a second, so the late call is due
    // on the next one.
    director.advance(0.5 - 2 * kFrame);
    EXPECT_EQ(calls.size(), 1u);
    director.step();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActionsTest, InstantsAfterRemoveSelfStillRunInTheSameStep) {
    int dismissed = 0;
    // Removing the node cleans up its actions while this sequence is still being stepped, and the
    // call behind the removal must fire all the same.
    node->runAction(act::sequence({act::delay(0.1), act::removeSelf(), act::call([&] { ++dismissed; })}));
    director.advance(0.1);
    EXPECT_EQ(dismissed, 1);
    // The scene is asked, not the node, which may no longer exist.
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, FirstStepAdvancesByTheFullFrameAndCompletionCountsInItsTick) {
    node->runAction(act::moveTo(0.1, {60, 0}));
    director.step();
    // A tenth of a second is six frames, so 60 units make 10 a frame, and the first frame counts
    // in full.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    director.advance(0.1 - kFrame);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsStartedDuringATickFirstStepInTheNext) {
    // The call ends in the first tick and leaves the new move as the one running action, still at
    // 0. The next tick moves it by 60 / 60 = 1.
    node->runAction(act::call([&] { node->runAction(act::moveBy(1, {60, 0})); }));
    director.step();
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    director.step();
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
}

TEST_F(ActionsTest, RunningCountIsPerNodeAndIncludesForever) {
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(act::moveBy(1, {1, 0}));
    node->runAction(act::repeatForever(act::rotateBy(1, 90)));
    node->runAction(act::delay(0.2));
    // The repeat and the delay count as one each; the child's move is not included.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    director.advance(0.2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextPass) {
    int passes = 0;
    node->runAction(act::repeatForever(act::sequence({act::delay(0.25), act::call([&] { ++passes; })})));
    // One tick of a second holds four passes of 0.25. The next 0.3 completes the fifth and leaves
    // 0.05, which the last 0.2 fills up to the sixth.
    director.step(1.0);
    EXPECT_EQ(passes, 4);
    director.step(0.3);
    EXPECT_EQ(passes, 5);
    director.step(0.2);
    EXPECT_EQ(passes, 6);
}

TEST_F(ActionsTest, RepeatNRunsExactlyNPasses) {
    node->runAction(act::repeat(act::moveBy(0.1, {1, 0}), 3));
    director.advance(1);
    // Each pass starts from where the one before it ended, so three moves of 1 add up to 3.
    EXPECT_NEAR(node->getPositionX(), 3, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FadesStartFromTheCurrentOpacity) {
    node->setOpacity(100);
    node->runAction(act::fadeIn(0.1));
    director.step(0.05);
    // Halfway from 100 to 255 is 177.5, hence the tolerance of 1.
    EXPECT_NEAR(node->getOpacity(), 178, 1);
    director.step(0.05);
    EXPECT_EQ(node->getOpacity(), 255);
    node->setOpacity(50);
    node->runAction(act::fadeOut(1));
    director.step(0.5);
    // Half of the starting 50; a fade that began at full opacity would be near 127 here.
    EXPECT_EQ(node->getOpacity(), 25);
}

TEST_F(ActionsTest, ParallelLastsAsLongAsItsLongestPart) {
    int after = 0;
    node->runAction(act::sequence(
        {act::parallel({act::moveBy(0.2, {20, 0}), act::scaleTo(0.4, 2.0f)}), act::call([&] { ++after; })}));
    // At 0.3 the move has ended and holds its target, but the scale runs until 0.4, so the call
    // after the pair has to wait.
    director.step(0.3);
    EXPECT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(after, 0);
    director.step(0.1);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(after, 1);
}

TEST_F(ActionsTest, BezierFollowsTheCubicFromTheStartPosition) {
    node->setPosition(0, 0);
    // Halfway along, the four points weigh 1/8, 3/8, 3/8 and 1/8: x is 37.5 + 12.5 = 50 and y is
    // 37.5 + 37.5 = 75.
    node->runAction(act::bezierTo(1, {0, 100}, {100, 100}, {100, 0}));
    director.step(0.5);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 75, 1e-3);
}

TEST_F(ActionsTest, EasedWrapperShapesProgressAndBackOutOvershoots) {
    node->runAction(act::easeBackOut(act::scaleTo(1, 2.0f)));
    director.step(0.5);
    // The scale goes from 1 to 2, so the eased progress of about 1.088 puts it near 2.088, past
    // its target.
    EXPECT_NEAR(node->getScale(), 1 + engine::Ease::backOut().apply(0.5), 1e-4);
    EXPECT_GT(node->getScale(), 2.0f);
    director.step(0.5);
    EXPECT_EQ(node->getScale(), 2.0f);

    // A sequence under an ease is driven forward in time: its call still fires.
    int fired = 0;
    node->runAction(act::easeIn(act::sequence({act::delay(1.0), act::call([&] { ++fired; })}), 3));
    // Cubed, 0.5 becomes 0.125, so the inner sequence is just an eighth of a second in.
    director.step(0.5);
    EXPECT_EQ(fired, 0);
    director.step(0.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionsTest, ActionsOfANodeDetachedWithoutCleanupPauseAndResume) {
    // Leaving the scene gives up the parent's hold on the node; this reference keeps it alive
    // until it is added again.
    engine::RefPtr<Node> kept(node);
    node->runAction(act::moveBy(1, {60, 0}));
    director.advance(0.5);
    // Without cleanup the move stays with the node but gets no time, so the second that follows
    // leaves it at 30. Back in the scene it covers the other 30.
    node->removeFromParentAndCleanup(false);
    director.advance(1);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    director.getRunningScene()->addChild(node);
    director.advance(0.5);
    EXPECT_EQ(node->getPositionX(), 60);

    node->runAction(act::moveBy(1, {60, 0}));
    // Removal with cleanup drops the action for good, unlike the detaching above.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, UpdatesAndTimersRunOnlyWhileRunningAndStopAllKeepsActions) {
    struct Counting : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* counting = engine::createAutoreleased<Counting>();
    engine::RefPtr<Counting> kept(counting);
    counting->scheduleUpdate();
    int ticks = 0;
    counting->schedule([&](float) { ++ticks; }, "count");
    int once = 0;
    counting->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    // The node is not in the running scene yet, so nothing it scheduled may run in this half
    // second.
    director.advance(0.5);
    EXPECT_EQ(counting->updates, 0);
    node->addChild(counting);
    director.advance(0.5);
    EXPECT_EQ(counting->updates, 30);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(once, 1);
    counting->runAction(act::moveBy(1, {60, 0}));
    // Stops the update and the timers but not the move, which covers 30 of its 60 units in the
    // next half second.
    counting->unscheduleAllCallbacks();
    director.advance(0.5);
    EXPECT_EQ(counting->updates, 30);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(counting->getPositionX(), 30, 0.01);
}

TEST_F(ActionsTest, UpdatesRunByPriorityThenRegistrationAndTimersKeepTheirInterval) {
    std::vector<std::string> order;
    struct Named : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back(getName()); }
    };
    // The one with priority 1 is registered first and must still run last: lower numbers go first,
    // and equal ones keep the order of registration.
    for (const auto& [name, priority] : std::vector<std::pair<std::string, int>>{{"late", 1}, {"a", 0}, {"b", 0}}) {
        auto* named = engine::createAutoreleased<Named>();
        named->order = &order;
        named->setName(name);
        node->addChild(named);
        named->scheduleUpdate(priority);
    }
    director.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "late"}));

    int polls = 0;
    node->schedule([&](float) { ++polls; }, "poll", 10);
    // A timer of 10 seconds is due at 10 and at 20, so twice within 25.
    director.advance(25);
    EXPECT_EQ(polls, 2);
    node->unschedule("poll");
    EXPECT_FALSE(node->isScheduled("poll"));
}

TEST_F(ActionsTest, AnUpdateSeesAMotionThatCompletedInTheSameTick) {
    struct Watcher : Node {
        Node* piece = nullptr;
        std::vector<size_t> seen;
        void update(float) override { seen.push_back(piece->getNumberOfRunningActions()); }
    };
    auto* watcher = engine::createAutoreleased<Watcher>();
    watcher->piece = node;
    node->addChild(watcher);
    watcher->scheduleUpdate();
    // The move lasts two frames. The watcher sees it running in the first and gone in the second,
    // because a finished action is taken off before the updates of that tick.
    node->runAction(act::moveBy(2 * kFrame, {1, 0}));
    director.step();
    director.step();
    EXPECT_EQ(watcher->seen, (std::vector<size_t>{1, 0}));
}

TEST_F(ActionsTest, RemovalAfterAZeroWaitHappensInTheNextTickNotInsideTheCall) {
    // A delay of zero uses up no frame, yet the removal still waits for the step, since runAction
    // itself runs nothing.
    node->runAction(act::sequence({act::delay(0), act::removeSelf()}));
    EXPECT_EQ(node->getParent(), director.getRunningScene());
    director.step();
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, APassEndingOnAFrameStartsTheNextPassInThatFrameLikeASequence) {
    // Quarter seconds add up exactly, so each pass leaves no time over: the next pass's leading
    // instant must still run in the frame the previous pass ends, as it would in a plain sequence.
    std::vector<int> repeated;
    std::vector<int> chained;
    // Builds a new sequence for each use, so the three chained passes do not share one action.
    const auto pass = [](std::vector<int>* calls) {
        return act::sequence(
            {act::call([calls] { calls->push_back(static_cast<int>(calls->size())); }), act::delay(0.25)});
    };
    node->runAction(act::repeat(pass(&repeated), 3));
    node->runAction(act::sequence({pass(&chained), pass(&chained), pass(&chained)}));
    // The first step ends pass one and makes the second call, and the next step makes the third.
    // The last step ends the third pass, with no fourth to begin.
    for (const size_t expected : {2u, 3u, 3u}) {
        director.step(0.25);
        EXPECT_EQ(repeated.size(), expected);
        EXPECT_EQ(chained.size(), expected);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ATimerWithoutACallbackIsRefusedInsteadOfThrowingOnTheNextTick) {
    node->schedule(nullptr, "empty");
    EXPECT_FALSE(node->isScheduled("empty"));
    // Calling an empty std::function throws, so a timer that had been accepted would fail the test
    // here.
    director.step();
}

TEST_F(ActionsTest, UpdatesAndTimersRegisteredDuringATickFirstRunInTheNext) {
    struct Counting : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* counting = engine::createAutoreleased<Counting>();
    node->addChild(counting);
    std::vector<float> timerSteps;
    // The action step comes before the updates and timers of the same tick.
    node->runAction(act::call([&] {
        // Both are registered before this tick reaches its updates and timers, so their absence
        // below shows that they are held back on purpose until the next tick.
        counting->scheduleUpdate();
        counting->schedule([&](float dt) { timerSteps.push_back(dt); }, "every frame");
    }));
    director.step();
    EXPECT_EQ(counting->updates, 0);
    EXPECT_TRUE(timerSteps.empty());
    director.step();
    EXPECT_EQ(counting->updates, 1);
    ASSERT_EQ(timerSteps.size(), 1u);
    // The timer's first interval is one full frame, not zero and not the two frames since the
    // start.
    EXPECT_NEAR(timerSteps[0], kFrame, 1e-6);
}
