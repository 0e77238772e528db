/*
 * Checks how touches and keys travel from the rig through the dispatcher to nodes and buttons. The
 * fixture's listeners and buttons append to one shared journal, so a single comparison covers both
 * who was called and in which order. The tests go from dispatch order and claiming, through button
 * hit tests, images and state, to what happens to handlers when a node leaves the stage or a scene
 * fades. Coordinates assume the rig's scene, where a button's position is its centre.
 */
#include "engine/core/Button.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layout.h"
#include "engine/core/Sprite.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Button;
using engine::Node;
using engine::Vec2;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.writePng("artworks/white.png", 1, 1);
        rig.writePng("artworks/btn.png", 100, 50);
        rig.runScene();
    }

    // A listener on node that records into journal under name.
    void listen(Node* node, const std::string& name, bool claim, bool swallow) {
        // The claim flag is what onTouchBegan returns, and it decides whether this listener gets
        // the later moves and the end of the touch. The swallow flag matters only together with a
        // claim.
        auto listener = std::make_unique<engine::TouchListener>();
        listener->swallowTouches = swallow;
        listener->onTouchBegan = [this, name, claim](const engine::Touch&) {
            journal.push_back(name + ".began");
            return claim;
        };
        listener->onTouchMoved = [this, name](const engine::Touch&) {
            journal.push_back(name + ".moved");
        };
        listener->onTouchEnded = [this, name](const engine::Touch&) {
            journal.push_back(name + ".ended");
        };
        node->addTouchListener(std::move(listener));
    }

    // Without a parent the button goes straight into the rig's scene, which then keeps it alive.
    // Its image is 100 by 50, so at (320, 500) it covers x 270 to 370 and y 475 to 525.
    Button* button(const std::string& name, Vec2 position, Node* parent = nullptr) {
        Button* made = Button::create("btn.png");
        made->setPosition(position);
        made->addClickEventListener([this, name](engine::Ref*) { journal.push_back(name + ".click"); });
        (parent != nullptr ? parent : rig.scene())->addChild(made);
        return made;
    }

    SceneRig rig;
    std::vector<std::string> journal;
};

} // namespace

TEST_F(InputTest, HandlersAskInReverseDrawOrderWithTheSceneLast) {
    Node* parent = Node::create();
    rig.scene()->addChild(parent);
    Node* below = Node::create();
    Node* above = Node::create();
    Node* laterEqual = Node::create();
    // Handlers are asked from the front backwards. Of the two children at order 1 the later one is
    // in front, the parent itself lies between its positive and negative children, and the scene
    // comes last although it was the first to get a listener.
    parent->addChild(below, -1);
    parent->addChild(above, 1);
    parent->addChild(laterEqual, 1);
    listen(rig.scene(), "scene", false, false);
    listen(below, "below", false, false);
    listen(parent, "parent", false, false);
    listen(above, "above", false, false);
    listen(laterEqual, "laterEqual", false, false);
    rig.touchDown({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"laterEqual.began", "above.began", "parent.began", "below.began",
                                                 "scene.began"}));
}

TEST_F(InputTest, ClaimsGetTheRestAndASwallowingClaimHidesTheTouchBelow) {
    Node* top = Node::create();
    Node* middle = Node::create();
    Node* bottom = Node::create();
    rig.scene()->addChild(bottom, 0);
    rig.scene()->addChild(middle, 1);
    rig.scene()->addChild(top, 2);
    // The top node claims without swallowing, so the middle one is asked too. That one claims and
    // swallows, so the bottom node never hears of the touch, and both claimants get the move and
    // the end.
    listen(top, "top", true, false);
    listen(middle, "middle", true, true);
    listen(bottom, "bottom", true, false);
    rig.touchDown({1, 1});
    rig.touchMove({2, 2});
    rig.touchUp({2, 2});
    EXPECT_EQ(journal, (std::vector<std::string>{"top.began", "middle.began", "top.moved", "middle.moved", "top.ended",
                                                 "middle.ended"}));
}

TEST_F(InputTest, KeysReachEveryRunningHandler) {
    std::vector<int> codes;
    for (int i = 0; i < 2; ++i) {
        auto listener = std::make_unique<engine::KeyboardListener>();
        listener->onKeyReleased = [&codes](engine::KeyCode code) {
            codes.push_back(static_cast<int>(code));
        };
        rig.scene()->addKeyboardListener(std::move(listener));
    }
    // This node never joins the scene, so it is not running and its -1 must not show up. The
    // RefPtr keeps it alive in the meantime.
    engine::RefPtr<Node> offStage(Node::create());
    auto detached = std::make_unique<engine::KeyboardListener>();
    detached->onKeyReleased = [&codes](engine::KeyCode) {
        codes.push_back(-1);
    };
    offStage->addKeyboardListener(std::move(detached));
    rig.pressKey(engine::KeyCode::Back);
    // Two listeners on the same node both get the key, whose code converts to 6.
    EXPECT_EQ(codes, (std::vector<int>{6, 6}));
}

TEST_F(InputTest, ButtonClicksOnReleaseInsideAndFollowsTheFinger) {
    Button* ok = button("ok", {320, 500});
    EXPECT_EQ(ok->getContentSize(), engine::Size(100, 50));
    rig.touchDown({320, 500});
    EXPECT_TRUE(ok->isHighlighted());
    // At x 500 the finger is beyond the right edge at 370, so the highlight goes. The touch still
    // belongs to the button, and moving back inside lights it up again.
    rig.touchMove({500, 500});
    EXPECT_FALSE(ok->isHighlighted());
    rig.touchMove({330, 510});
    EXPECT_TRUE(ok->isHighlighted());
    rig.touchUp({330, 510});
    rig.touchDown({320, 500});
    // The second press ends outside the button and gives no click, so the journal holds just the
    // one from the first press.
    rig.touchUp({600, 600});
    EXPECT_EQ(journal, (std::vector<std::string>{"ok.click"}));
}

TEST_F(InputTest, WhatPassesThroughAButtonAndWhatDoesNot) {
    struct Case {
        const char* label;
        std::function<void(Button&, Node& holder)> setUp;
        bool buttonClaims;
    };
    const Case cases[] = {
        {"plain", [](Button&, Node&) {}, true},
        {"opacity 0 still hits", [](Button& b, Node&) { b.setOpacity(0); }, true},
        {"no handler still swallows", [](Button& b, Node&) { b.addClickEventListener(nullptr); }, true},
        {"invisible", [](Button& b, Node&) { b.setVisible(false); }, false},
        {"invisible ancestor", [](Button&, Node& holder) { holder.setVisible(false); }, false},
        {"disabled", [](Button& b, Node&) { b.setEnabled(false); }, false},
        {"touch disabled", [](Button& b, Node&) { b.setTouchEnabled(false); }, false},
        {"scaled to nothing", [](Button& b, Node&) { b.setScale(0); }, false},
    };
    for (const Case& c : cases) {
        journal.clear();
        Node* under = Node::create();
        rig.scene()->addChild(under);
        listen(under, "under", true, false);
        Node* holder = Node::create();
        rig.scene()->addChild(holder);
        Button* b = button("button", {320, 500}, holder);
        c.setUp(*b, *holder);
        rig.tap({320, 500});
        // A button without a click handler leaves no entry when it swallows the tap, so an empty
        // journal also counts as claimed. If the tap passes through, the node beneath records
        // "under.began" first.
        const bool claimed = journal.empty() || journal.front() != "under.began";
        EXPECT_EQ(claimed, c.buttonClaims) << c.label;
        // Both nodes must go before the next case, or this case's button and listener would answer
        // the next tap as well.
        under->removeFromParent();
        holder->removeFromParent();
    }
}

TEST_F(InputTest, AOnePixelImageScaledToTheScreenCoversIt) {
    Button* cover = Button::create("white.png");
    // The image is 1 by 1, so after scaling it is 640 by 1024 and, centred here, reaches from (0,
    // 0) to (640, 1024).
    cover->setPosition(320, 512);
    cover->setScale(640, 1024);
    rig.scene()->addChild(cover);
    EXPECT_TRUE(cover->isTouchable({1, 1}));
    EXPECT_TRUE(cover->isTouchable({639, 1023}));
    EXPECT_EQ(cover->getScale(), 640);
}

TEST_F(InputTest, NoHitOutsideAClippingPanel) {
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize({100, 100});
    panel->setClippingEnabled(true);
    rig.scene()->addChild(panel);
    // Centred on the panel's right edge, the button spans x 50 to 150, and the panel cuts it off
    // at 100. The point at 90 lies in both, the one at 110 in the button alone.
    Button* half = button("half", {100, 50}, panel);
    EXPECT_TRUE(half->isTouchable({90, 50}));
    EXPECT_FALSE(half->isTouchable({110, 50}));
}

TEST_F(InputTest, HandlersPauseOffStageAndGoWithCleanup) {
    engine::RefPtr<Node> node(Node::create());
    // The node is not on stage yet, so touch 1 goes unheard. Touch 2 is claimed, but removing the
    // node with cleanup drops the listener, so neither the end of touch 2 nor touch 3 after the
    // node's return is recorded.
    listen(node.get(), "node", true, true);
    rig.touchDown({1, 1}, 1);
    rig.scene()->addChild(node.get());
    rig.touchDown({1, 1}, 2);
    node->removeFromParent();
    rig.touchUp({1, 1}, 2);
    rig.scene()->addChild(node.get());
    rig.touchDown({1, 1}, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"node.began"}));
}

TEST_F(InputTest, StateHooksRunOnEveryEnableAndDisable) {
    struct Hooked : Button {
        // The pointer is filled in after creation, so neither hook may run while the button is
        // being made.
        std::vector<std::string>* journal = nullptr;
        void onPressStateChangedToNormal() override {
            Button::onPressStateChangedToNormal();
            journal->push_back("normal");
        }
        void onPressStateChangedToDisabled() override {
            Button::onPressStateChangedToDisabled();
            journal->push_back("disabled");
        }
    };
    auto* hooked = engine::createAutoreleased<Hooked>();
    hooked->journal = &journal;
    hooked->setEnabled(true);
    // Repeating a state runs its hook again. Subclasses can therefore not take a hook call as
    // proof that the state changed.
    hooked->setEnabled(true);
    hooked->setEnabled(false);
    hooked->setEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"normal", "normal", "disabled", "disabled"}));
}

TEST_F(InputTest, InputIsOffDuringAFade) {
    Button* held = button("held", {320, 500});
    rig.touchDown({320, 500});
    ASSERT_TRUE(held->isHighlighted());
    // The incoming scene runs during the fade, so its handlers would answer if input were on.
    engine::Scene* next = engine::Scene::create();
    // This button lies exactly where the held one does, so the touches below would reach it if the
    // fade let them through.
    Button* ok = button("ok", {320, 500}, next);
    auto keys = std::make_unique<engine::KeyboardListener>();
    keys->onKeyReleased = [this](engine::KeyCode) {
        journal.push_back("key");
    };
    next->addKeyboardListener(std::move(keys));
    rig.director().replaceScene(next, 0.3f);
    rig.step();
    ASSERT_TRUE(next->isRunning());
    // The press in progress when the fade began was cancelled.
    EXPECT_FALSE(held->isHighlighted());
    // The cancelled press must not turn into a click when the finger is lifted.
    rig.touchUp({320, 500});
    rig.touchDown({320, 500});
    EXPECT_FALSE(ok->isHighlighted());
    rig.touchUp({320, 500});
    rig.pressKey(engine::KeyCode::Back);
    EXPECT_TRUE(journal.empty());
    // Once the full 0.3 seconds have passed the transition is over, and the same tap and key now
    // get through.
    rig.advance(0.3);
    EXPECT_FALSE(rig.director().isInTransition());
    rig.tap({320, 500});
    rig.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(journal, (std::vector<std::string>{"ok.click", "key"}));
}

TEST_F(InputTest, ButtonImagesFollowTheStateAndAPressWithoutAPressedImageZooms) {
    rig.writePng("artworks/btn_on.png", 100, 50);
    rig.writePng("artworks/btn_off.png", 100, 50);
    Button* full = Button::create("btn.png", "btn_on.png", "btn_off.png");
    rig.scene()->addChild(full);
    full->setPosition(320, 500);
    rig.touchDown({320, 500});
    EXPECT_EQ(full->getCurrentImage()->getName(), "btn_on.png");
    rig.touchUp({320, 500});
    EXPECT_EQ(full->getCurrentImage()->getName(), "btn.png");
    full->setEnabled(false);
    EXPECT_EQ(full->getCurrentImage()->getName(), "btn_off.png");
    // Removing this button leaves the next one as the only thing drawn, which the count of two
    // commands below relies on.
    full->removeFromParent();

    Button* plain = button("plain", {320, 500});
    plain->setEnabled(false);
    EXPECT_EQ(plain->getCurrentImage()->getName(), "btn.png");
    plain->setEnabled(true);
    // Widgets cascade: the button's opacity reaches its image and what it holds.
    plain->setOpacity(128);
    // The sprite gives a second draw command after the button's own image, which shows that the
    // opacity of 128 reaches children as well.
    plain->addChild(engine::Sprite::create("white.png"));
    struct Case {
        bool zoomOnPress;
        Vec2 drawnCorner;
    };
    // The image zooms by 1 + 0.1 about the button's centre (320, 500).
    for (const Case& c : {Case{true, {265, 472.5f}}, Case{false, {270, 475}}}) {
        plain->setZoomOnPress(c.zoomOnPress);
        rig.touchDown({320, 500});
        rig.step();
        const auto& commands = rig.director().getDrawList().commands();
        ASSERT_EQ(commands.size(), 2u);
        const Vec2 corner = commands[0].transform.apply(commands[0].quad.origin);
        EXPECT_NEAR(corner.x, c.drawnCorner.x, 1e-3) << c.zoomOnPress;
        EXPECT_NEAR(corner.y, c.drawnCorner.y, 1e-3) << c.zoomOnPress;
        EXPECT_EQ(commands[0].color.a, 128);
        EXPECT_EQ(commands[1].color.a, 128);
        // Ending the press here lets the next round start from an unpressed button.
        rig.touchUp({320, 500});
    }
}

TEST_F(InputTest, DetachingPausesHandlersAndTimersAndCleanupStopsThem) {
    engine::RefPtr<Node> node(Node::create());
    rig.scene()->addChild(node.get());
    listen(node.get(), "node", true, true);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    rig.step();
    rig.touchDown({1, 1});
    // Detaching without cleanup keeps the listener, the claimed touch and the timer, but pauses
    // them. The move to (2, 2) and the next step therefore leave no trace, while after re-adding
    // the same touch goes on and the timer ticks again.
    node->removeFromParentAndCleanup(false);
    rig.touchMove({2, 2});
    rig.step();
    EXPECT_EQ(ticks, 1);
    rig.scene()->addChild(node.get());
    rig.touchMove({3, 3});
    rig.step();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"node.began", "node.moved"}));

    // With cleanup the listener and the timer are gone for good, so adding the node back revives
    // neither of them.
    node->removeFromParent();
    rig.scene()->addChild(node.get());
    rig.touchUp({3, 3});
    rig.step();
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(InputTest, AButtonKeptAfterCleanupCanStillBeConfigured) {
    // The RefPtr keeps the button alive once its parent lets go. Cleanup drops a node's touch
    // listeners, so the setters below must cope without one, and the tap must still reach the
    // click handler set earlier.
    engine::RefPtr<Button> kept(button("kept", {320, 500}));
    kept->removeFromParent();
    kept->setSwallowTouches(false);
    kept->setTouchEnabled(false);
    kept->setTouchEnabled(true);
    rig.scene()->addChild(kept.get());
    rig.tap({320, 500});
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.click"}));
}
