/*
 * Steps the Director singleton by hand and checks what happens within a tick: the order of work,
 * scene changes, fades, drawing and the layout after a resize. runWithScene enters its scene at
 * once, while replaceScene only records a request that is carried out at the end of a step, so
 * tests step before they look for the new scene. Journal scenes append each hook call to one
 * shared list, and comparing that list checks the order across scenes. A tick is 1/60 of a second,
 * which the expected counts and positions rest on.
 */
#include "engine/core/Director.h"
#include "engine/core/Actions.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "support/FreshProcessState.h"

#include "support/JournalNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using engine::Director;
using engine::Scene;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.setOpenGLView(std::make_unique<engine::GLView>("Kobaru", engine::Size{640, 1024}));
        director.getOpenGLView()->setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
    }
    Director& director = Director::getInstance();
    std::vector<std::string> journal;
    // Declared last, so it is destroyed first, while the journal that scenes write to still
    // exists.
    FreshProcessState freshState;
};

} // namespace

TEST(GLView, PoliciesGiveTheVisibleSizeAndNeverCrop) {
    struct Case {
        engine::Size frame;
        engine::ResolutionPolicy policy;
        engine::Size visible;
    };
    // The fixed side keeps its design length and the other follows the frame's shape: 1920 x 640 /
    // 1080 = 1137.78, and 1536 x 1024 / 2048 = 768. In the last row the visible height, 960, is
    // less than the design's 1024.
    const Case cases[] = {
        {{1080, 1920}, engine::ResolutionPolicy::FixedWidth, {640, 1137.78f}},
        {{1536, 2048}, engine::ResolutionPolicy::FixedHeight, {768, 1024}},
        {{640, 960}, engine::ResolutionPolicy::FixedWidth, {640, 960}},
    };
    for (const Case& c : cases) {
        engine::GLView view("Kobaru", c.frame);
        view.setDesignResolutionSize(640, 1024, c.policy);
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 0.01);
        EXPECT_EQ(view.getVisibleOrigin(), engine::Vec2(0, 0));
    }
    // Here one design unit is two window pixels. Window y runs down and design y runs up, so the
    // window's top left is (0, 1024) and its bottom row is y = 0.
    engine::GLView view("Kobaru", {1280, 2048});
    view.setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
    EXPECT_EQ(view.windowToDesign({0, 0}), engine::Vec2(0, 1024));
    EXPECT_EQ(view.windowToDesign({640, 2048}), engine::Vec2(320, 0));
}

// Turned on its side: the running scene stays shown whole (pillarboxed) while the next scene is
// built for the rule's new layout, which it fills once it runs; without a rule nothing is relaid.
TEST_F(DirectorTest, ASceneBuiltAfterASizeChangeGetsTheRulesLayoutAndFillsTheFrameWhenItRuns) {
    for (const bool rule : {true, false}) {
        SCOPED_TRACE(rule ? "with a layout rule" : "without one");
        engine::GLView& view = *director.getOpenGLView();
        // Both rounds share one view, so the frame and the policy left by the first must be set
        // back.
        view.setFrameSize({640, 1024});
        view.setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
        view.setLayoutRule(rule ? [](engine::GLView& v) {
            v.setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedHeight);
        } : engine::GLView::LayoutRule{});
        director.runWithScene(Scene::create());
        director.step();
        view.setFrameSize({1024, 640});
        // The 640 x 1024 scene is fitted into a frame 640 high: the scale is 640 / 1024 = 0.625,
        // the width 640 x 0.625 = 400, and each side bar (1024 - 400) / 2 = 312.
        EXPECT_EQ(view.getViewportSize(), engine::Size(400, 640));
        EXPECT_EQ(view.getViewportOrigin(), engine::Vec2(312, 0));

        Scene* next = Scene::create();
        // With the rule the height stays 1024 and the width becomes 1024 x 1024 / 640 = 1638.4;
        // without it the old size is kept.
        const engine::Size relaid = rule ? engine::Size(1638.4f, 1024) : engine::Size(640, 1024);
        EXPECT_EQ(next->getLayoutSize(), relaid);
        EXPECT_EQ(next->getContentSize(), relaid);
        EXPECT_EQ(view.getViewportSize(), engine::Size(400, 640)) << "the running scene is still shown";
        director.replaceScene(next);
        director.step();
        EXPECT_EQ(view.getViewportSize(), rule ? engine::Size(1024, 640) : engine::Size(400, 640));
        const engine::Vec2 centre = view.windowToDesign({512, 320});
        // With the rule 512 / 0.625 = 819.2; without it the side bar is taken off first, (512 -
        // 312) / 0.625 = 320.
        EXPECT_NEAR(centre.x, rule ? 819.2f : 320.0f, 0.01f) << "the frame's centre is the shown scene's";
        EXPECT_NEAR(centre.y, 512.0f, 0.01f);
        director.end();
    }
}

TEST_F(DirectorTest, HookOrderOfFirstSceneAndImmediateReplace) {
    director.runWithScene(JournalScene::create(&journal, "a"));
    director.step();
    director.replaceScene(JournalScene::create(&journal, "b"));
    journal.push_back("after the call");
    EXPECT_EQ(director.getRunningScene()->getName(), "a");
    director.step();
    // The old scene is cleaned up and released before the new one enters, so the two are never
    // active together in a plain replace.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.enterDone", "after the call", "a.exitStart", "a.exit",
                                                 "a.cleanup", "a.released", "b.enter", "b.enterDone"}));
}

TEST_F(DirectorTest, FadeReplaceRunsBothScenesAndEndsAfterItsDuration) {
    director.runWithScene(JournalScene::create(&journal, "a"));
    director.replaceScene(JournalScene::create(&journal, "b"), 0.3f);
    journal.clear();
    director.step();
    // During a fade both scenes are alive: the old one has only begun to exit and the new one has
    // entered but is not done. Input is switched off for that time.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    EXPECT_TRUE(director.isInTransition());
    EXPECT_FALSE(director.getEventDispatcher().isEnabled());
    journal.clear();
    // The fade lasts 18 ticks of 1/60 s. This runs 17 of them, and the step after it is the one
    // that ends the fade.
    director.advance(0.3 - 1.0 / 60);
    EXPECT_TRUE(journal.empty());
    director.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.exit", "b.enterDone", "a.cleanup", "a.released"}));
    EXPECT_TRUE(director.getEventDispatcher().isEnabled());
}

TEST_F(DirectorTest, AChangeDuringAFadeEndsTheFadingSceneFirstAndInputComesBack) {
    director.runWithScene(JournalScene::create(&journal, "a"));
    director.replaceScene(JournalScene::create(&journal, "b"), 0.3f);
    director.step();
    director.advance(0.1);
    journal.clear();
    director.replaceScene(JournalScene::create(&journal, "c"));
    director.step();
    // The fade from a to b is completed at once, with b's enterDone, before b starts to leave, so
    // b gets its full set of hooks in the usual order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.exit", "b.enterDone", "a.cleanup", "a.released", "b.exitStart",
                                                 "b.exit", "b.cleanup", "b.released", "c.enter", "c.enterDone"}));
    EXPECT_FALSE(director.isInTransition());
    EXPECT_TRUE(director.getEventDispatcher().isEnabled());
}

TEST_F(DirectorTest, FadeDrawsTheOldSceneDarkeningThenTheNewBrightening) {
    Scene* a = Scene::create();
    Scene* b = Scene::create();
    // A quad in each scene shows which one is drawn under the overlay.
    struct Marker : engine::Node {
        void draw(engine::DrawContext& context, const engine::AffineTransform&, const engine::Color4B&) override {
            context.add(engine::DrawKind::Quad, this);
        }
    };
    auto* markerA = engine::createAutoreleased<Marker>();
    auto* markerB = engine::createAutoreleased<Marker>();
    a->addChild(markerA);
    b->addChild(markerB);
    director.runWithScene(a);
    director.replaceScene(b, 0.4f);
    director.step(); // the fade starts at the end of this tick
    std::vector<int> overlayAlpha;
    std::vector<const engine::Node*> drawn;
    while (director.isInTransition()) {
        const auto& commands = director.getDrawList().commands();
        // The shown scene's marker comes first and the overlay last, so front and back tell which
        // scene is visible and how dark it is.
        ASSERT_EQ(commands.size(), 2u);
        drawn.push_back(commands.front().node);
        overlayAlpha.push_back(commands.back().color.a);
        director.step();
    }
    // 0.4 s at 60 ticks a second is 24 frames. The scenes swap at frame 12, where the screen is
    // fully black, so the markers are checked on either side of it, at 11 and 13.
    ASSERT_EQ(overlayAlpha.size(), 24u);
    EXPECT_EQ(drawn[11], markerA);
    EXPECT_EQ(drawn[13], markerB);
    // Frame k of 24 shows k/24 of the fade: black at the midpoint, clear at both ends.
    EXPECT_EQ(overlayAlpha[0], 0);
    EXPECT_EQ(overlayAlpha[12], 255);
    EXPECT_LT(overlayAlpha[6], overlayAlpha[11]);
    EXPECT_GT(overlayAlpha[13], overlayAlpha[20]);
    // Once the fade is over the overlay is no longer drawn.
    ASSERT_EQ(director.getDrawList().commands().size(), 1u);
    EXPECT_EQ(director.getDrawList().commands()[0].node, markerB);
}

TEST_F(DirectorTest, TickOrderIsActionsUpdatesTimersQueueThenSceneChange) {
    std::vector<std::string> order;
    struct Updating : Scene {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    auto* scene = engine::createAutoreleased<Updating>();
    scene->order = &order;
    director.runWithScene(scene);
    // Registered as update, timer, action, queue, which differs from the expected order; the
    // result therefore shows the tick's own order and not that of registration.
    scene->scheduleUpdate();
    scene->schedule([&](float) { order.push_back("timer"); }, "t");
    scene->runAction(engine::call([&] { order.push_back("action"); }));
    engine::MainThreadQueue::getInstance().post([&] {
        order.push_back("queue");
        // Asked for in the last phase before the scene change, so the same step must already enter
        // the new scene.
        director.replaceScene(JournalScene::create(&journal, "next"));
    });
    director.step();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update", "timer", "queue"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"next.enter", "next.enterDone"}));
}

TEST_F(DirectorTest, TheReleasePoolDrainsAfterTheSceneChange) {
    // What the tick made and the next scene's onEnter adopts must still be alive then.
    struct Adopting : Scene {
        engine::Node* orphan = nullptr;
        void onEnter() override {
            Scene::onEnter();
            addChild(orphan);
        }
    };
    director.runWithScene(Scene::create());
    director.step();
    auto* next = engine::createAutoreleased<Adopting>();
    // Only the release pool owns this node until the scene adopts it. If the pool drained before
    // the scene change, onEnter would add a destroyed node.
    next->orphan = engine::Node::create();
    director.replaceScene(next);
    director.step();
    ASSERT_EQ(director.getRunningScene(), next);
    EXPECT_EQ(next->getChildrenCount(), 1u);
    // The pool's reference is gone by now and the parent's is the one left.
    EXPECT_EQ(next->orphan->getReferenceCount(), 1u);
}

TEST_F(DirectorTest, StoppedLoopAdvancesNothingNotEvenTheQueue) {
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    scene->runAction(engine::moveBy(1, {60, 0}));
    int ran = 0;
    engine::MainThreadQueue::getInstance().post([&] { ++ran; });
    director.stopAnimation();
    // Would move the scene by 30 units if the loop were running.
    director.advance(0.5);
    EXPECT_EQ(scene->getPositionX(), 0);
    EXPECT_EQ(ran, 0);
    director.startAnimation();
    director.step();
    EXPECT_EQ(ran, 1);
    // 60 units in 1 second is 1 unit per tick, so the stopped half second was not made up for.
    EXPECT_NEAR(scene->getPositionX(), 1, 1e-4);
}

TEST_F(DirectorTest, InitStartedActionsWaitForOnEnter) {
    Scene* first = Scene::create();
    director.runWithScene(first);
    // Held by a RefPtr because the scene has no other owner during the second that passes before
    // it is handed over; the pool would free it.
    engine::RefPtr<Scene> next(Scene::create());
    next->runAction(engine::moveBy(7, {7, 0}));
    director.advance(1);
    EXPECT_EQ(next->getPositionX(), 0);
    director.replaceScene(next.get(), 0.3f);
    director.step();
    director.advance(1);
    // The action moves 1 unit a second and starts on entering, so one second later it stands at 1;
    // counting the second before the change it would be near 2. The tolerance covers about one
    // tick.
    EXPECT_NEAR(next->getPositionX(), 1, 0.02);
}

TEST_F(DirectorTest, AdvancingByANonsenseSpanStepsNothing) {
    // Not a number, negative, finite but far too long to step through, and infinite: each must be
    // turned away before the first tick.
    for (const double seconds : {std::nan(""), -1.0, 1e300, HUGE_VAL}) {
        director.advance(seconds);
        EXPECT_EQ(director.getTickCount(), 0u) << seconds;
    }
}
