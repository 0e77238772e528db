/*
 * Checks widgets and nodes by their geometry, their draw commands and their reaction to touches.
 * The fixture writes images of known sizes and starts a 640 x 1024 scene, and the expected numbers
 * follow from those sizes. Tests that look at drawing or touches add nodes to the scene, use the
 * rig to step frames, advance time or move a finger, and then read node state or the director's
 * draw list. Coordinates start at the lower left with y growing upwards, so the top of a list has
 * the larger y.
 */
#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Label.h"
#include "engine/core/Layout.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/WebView.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests compute with these sizes. The digit strip, for one, is 200 wide and so holds ten
        // cells of 20.
        rig.writePng("artworks/btn.png", 100, 50);
        rig.writePng("artworks/gauge.png", 200, 20);
        rig.writePng("artworks/digits.png", 200, 28);
        rig.runScene();
    }

    // A 520 x 330 list at (60, 100) with `rows` rows of 430 x 110 panels, each holding a button.
    engine::ScrollView* list(int rows, std::vector<int>* clicks) {
        auto* view = engine::ScrollView::create();
        view->setContentSize({520, 330});
        view->setPosition(60, 100);
        // The size asked for may be smaller than the view: five rows give 550, two rows only 220
        // against a view height of 330.
        view->setInnerContainerSize({520, 110.0f * rows});
        auto* column = engine::VBox::create({520, 110.0f * rows});
        for (int i = 0; i < rows; ++i) {
            auto* row = engine::HBox::create({520, 110});
            row->setLayoutGravity(engine::Widget::LinearGravity::CenterHorizontal);
            auto* panel = engine::Layout::create();
            panel->setContentSize({430, 110});
            auto* button = engine::Button::create("btn.png");
            // The middle of the 430 x 110 panel. A button is anchored at its centre, so it sits
            // centred there.
            button->setPosition(215, 55);
            // The row number is copied, as `i` changes with the loop, but the vector is reached by
            // pointer and has to outlive every touch sent to the list.
            button->addClickEventListener([clicks, i](engine::Ref*) { clicks->push_back(i); });
            panel->addChild(button);
            row->addChild(panel);
            column->addChild(row);
        }
        view->addChild(column);
        rig.scene()->addChild(view);
        return view;
    }

    SceneRig rig;
};

} // namespace

TEST_F(WidgetsTest, ListContainerIsAtLeastTheViewAndStartsAtTheTop) {
    std::vector<int> clicks;
    engine::ScrollView* tall = list(5, &clicks);
    EXPECT_EQ(tall->getInnerContainerSize(), Size(520, 550));
    // At 330 - 550 = -220 the top edge of the container meets the top edge of the view, which
    // shows row 0.
    EXPECT_EQ(tall->getInnerContainerPosition(), Vec2(0, 330 - 550));
    engine::ScrollView* shorter = list(2, &clicks);
    // The 220 asked for is raised to the view's 330, so the container fits exactly and starts at
    // 0.
    EXPECT_EQ(shorter->getInnerContainerSize(), Size(520, 330));
    EXPECT_EQ(shorter->getInnerContainerPosition(), Vec2(0, 0));
    // A position set directly is kept as given, even though this list has nothing to scroll.
    shorter->setInnerContainerPosition({0, -20});
    EXPECT_EQ(shorter->getInnerContainerPosition(), Vec2(0, -20));
}

TEST_F(WidgetsTest, BoxLayoutsStackRowsFromTheTopCentred) {
    auto* column = engine::VBox::create({520, 300});
    for (int i = 0; i < 2; ++i) {
        auto* row = engine::HBox::create({430, 100});
        row->setLayoutGravity(engine::Widget::LinearGravity::CenterHorizontal);
        column->addChild(row);
    }
    rig.scene()->addChild(column);
    // Positions are read after a frame, so a layout applied during the step is in place.
    rig.step();
    // Centred across: (520 - 430) / 2 = 45. The first row's lower edge is at 300 - 100 = 200 and
    // the second's is 100 below it.
    EXPECT_EQ(column->getChildren()[0]->getPosition(), Vec2(45, 200));
    EXPECT_EQ(column->getChildren()[1]->getPosition(), Vec2(45, 100));
}

TEST_F(WidgetsTest, ATapInAListClicksAndADragScrollsWithoutClicking) {
    std::vector<int> clicks;
    engine::ScrollView* view = list(5, &clicks);
    // Without inertia the content stops when the finger lifts, so the position can be checked
    // exactly.
    view->setInertiaScrollEnabled(false);
    rig.step();
    // Row 0 is at the top of the view: its button centre is at the view's top minus 55.
    const Vec2 firstButton{60 + 45 + 215, 100 + 330 - 55};
    rig.tap(firstButton);
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    // The drag begins on the button, yet no click is added: passing the threshold turns the press
    // into a scroll.
    rig.drag(firstButton, firstButton + Vec2{0, 100});
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    // The content follows the finger from where it crossed the threshold.
    EXPECT_NEAR(view->getInnerContainerPosition().y, -220 + 100 - engine::ScrollView::DRAG_THRESHOLD, 1e-3);
    // Rows scrolled out of the view are clipped for hit tests.
    rig.tap({320, 100 + 330 + 30});
    // That tap was at y = 460, above the view's top edge at 430, so the single click is still the
    // one from the first tap.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(WidgetsTest, LabelsMeasureWithTheFixedMetric) {
    auto* line = engine::Label::createWithTTF("Score 12", "fonts/HelveticaNeue.ttf", 20);
    // A Latin character is half the font size wide, spaces included: 8 x 10 = 80. One line is as
    // high as the font size.
    EXPECT_EQ(line->getContentSize(), Size(80, 20));
    auto* kana = engine::Label::createWithTTF("\xE3\x81\x82\xE3\x81\x84", "fonts/HiraProW3.otf", 30);
    // Kana are as wide as the font size, and characters are counted rather than bytes: the six
    // bytes are two characters, 2 x 30 = 60.
    EXPECT_EQ(kana->getContentSize(), Size(60, 30));

    auto* wrapped = engine::Label::createWithTTF("aaaa bbbb cccc", "f.ttf", 10, {40, 100},
                                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The given area is the content size, however little of it the text fills.
    EXPECT_EQ(wrapped->getContentSize(), Size(40, 100));
    // At size 10 a character takes 5, so a line of 40 holds eight. "aaaa bbbb" needs nine, 45, and
    // therefore each word gets its own line.
    EXPECT_EQ(wrapped->getLines(), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));

    auto* shrunk = engine::Label::createWithTTF("0123456789", "f.ttf", 20, {50, 20});
    shrunk->setOverflow(engine::Label::Overflow::Shrink);
    // Ten digits at size 20 need 100, twice the width of the area. At size 10 they need exactly 50
    // and stay on one line.
    EXPECT_EQ(shrunk->getRenderedFontSize(), 10);
    EXPECT_EQ(shrunk->getLines().size(), 1u);
}

TEST_F(WidgetsTest, LabelLinesAreDrawnWhereTheAlignmentPutsThem) {
    // "ab" at size 10 is 10 x 10 inside a 100 x 40 area.
    struct Case {
        engine::TextHAlignment horizontal;
        engine::TextVAlignment vertical;
        // The lower-left corner of the drawn line, measured from the lower-left corner of the
        // label's area.
        Vec2 lineCorner;
    };
    const Case cases[] = {
        {engine::TextHAlignment::Left, engine::TextVAlignment::Top, {0, 30}},
        {engine::TextHAlignment::Center, engine::TextVAlignment::Center, {45, 15}},
        {engine::TextHAlignment::Right, engine::TextVAlignment::Bottom, {90, 0}},
    };
    for (const Case& c : cases) {
        auto* label = engine::Label::createWithTTF("ab", "f.ttf", 10, {100, 40}, c.horizontal, c.vertical);
        label->setAnchorPoint({0, 0});
        rig.scene()->addChild(label);
        rig.step();
        const auto& commands = rig.director().getDrawList().commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, engine::DrawKind::Text);
        EXPECT_EQ(commands[0].text, "ab");
        // The free space is 100 - 10 = 90 across and 40 - 10 = 30 up. Centring takes half of each,
        // (45, 15); right and bottom give (90, 0).
        EXPECT_EQ(commands[0].quad, Rect(c.lineCorner, Size(10, 10)));
        // The next case expects a single command again, so this label has to leave the scene.
        label->removeFromParent();
    }
}

TEST_F(WidgetsTest, DigitStripUsesOneCellPerCharacter) {
    auto* digits = engine::LabelAtlas::create("307", "digits.png", 20, 28, '0');
    EXPECT_EQ(digits->getContentSize(), Size(60, 28));
    EXPECT_EQ(digits->getAnchorPoint(), Vec2(0, 0));
    rig.scene()->addChild(digits);
    rig.step();
    const auto& commands = rig.director().getDrawList().commands();
    ASSERT_EQ(commands.size(), 3u);
    // A cell is found by the character's distance from the start character '0': '3' is cell 3, at
    // 3 x 20 = 60.
    EXPECT_EQ(commands[0].textureRect, Rect(60, 0, 20, 28));
    // The third character is drawn at 2 x 20 = 40, while its image comes from the cell of '7', at
    // 7 x 20 = 140.
    EXPECT_EQ(commands[2].quad, Rect(40, 0, 20, 28));
    EXPECT_EQ(commands[2].textureRect.origin, Vec2(140, 0));
}

TEST_F(WidgetsTest, ProgressBarVisibleFraction) {
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        // The part of the image that shows, with origin and size as fractions from 0 to 1.
        Rect expected;
    };
    // The rate picks the axis that shrinks and the midpoint is where the bar grows from. With
    // midpoint x 1 and 25 percent, the width is 0.25 and the origin (1 - 0.25) x 1 = 0.75. With
    // rate (0, 1) and 50 percent, the width stays whole, the height is 0.5 and the origin is (1 -
    // 0.5) x 0.5 = 0.25.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}},
        {{0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
        {{0.5f, 0.5f}, {0, 1}, 50, {0, 0.25f, 1, 0.5f}},
    };
    auto* bar = engine::ProgressBar::create(engine::Sprite::create("gauge.png"));
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect visible = bar->getVisibleFraction();
        EXPECT_NEAR(visible.origin.x, c.expected.origin.x, 1e-5);
        EXPECT_NEAR(visible.origin.y, c.expected.origin.y, 1e-5);
        EXPECT_NEAR(visible.size.width, c.expected.size.width, 1e-5);
        EXPECT_NEAR(visible.size.height, c.expected.size.height, 1e-5);
    }
}

TEST_F(WidgetsTest, ProgressToFillsTheBarOverItsDuration) {
    auto* bar = engine::ProgressBar::create(engine::Sprite::create("gauge.png"));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    rig.scene()->addChild(bar);
    bar->runAction(engine::progressTo(7, 100));
    rig.advance(3.5);
    // Half of the 7 seconds gives half of the way from 0 to 100. The tolerance allows for time
    // advancing in frames.
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
    rig.advance(3.5);
    // The end is compared exactly: a finished action leaves its target value, not one a rounding
    // error short of it.
    EXPECT_EQ(bar->getPercentage(), 100);
    const auto& command = rig.director().getDrawList().commands().back();
    // A full bar draws the whole 200 x 20 image. The quad is in the bar's own coordinates, so its
    // centred anchor does not shift it.
    EXPECT_EQ(command.quad, Rect(0, 0, 200, 20));
}

TEST_F(WidgetsTest, ClippingNodeDrawsItsStencilAsAMaskAndRunsItsActions) {
    auto* stencil = engine::Sprite::create("btn.png");
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    auto* content = engine::Sprite::create("gauge.png");
    clip->addChild(content);
    rig.scene()->addChild(clip);
    // The stencil is handed to create and is not added with addChild, so this move shows that the
    // clipping node runs its actions as well.
    stencil->runAction(engine::moveBy(1, {60, 0}));
    rig.advance(0.5);
    EXPECT_NEAR(stencil->getPositionX(), 30, 0.01);
    const auto& commands = rig.director().getDrawList().commands();
    // Two sprites give five commands: begin stencil, the mask, begin clipped, the content, end
    // stencil. Stopping here on another count keeps the indexing below in range.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].kind, engine::DrawKind::BeginStencil);
    EXPECT_EQ(commands[0].alphaThreshold, 0.05f);
    EXPECT_TRUE(commands[1].stencilMask);
    EXPECT_EQ(commands[1].node, stencil);
    EXPECT_EQ(commands[2].kind, engine::DrawKind::BeginClipped);
    EXPECT_EQ(commands[3].node, content);
    EXPECT_EQ(commands[3].stencilDepth, 1);
    EXPECT_FALSE(commands[3].stencilMask);
    EXPECT_EQ(commands[4].kind, engine::DrawKind::EndStencil);
}

TEST_F(WidgetsTest, DrawListFollowsDrawOrderWithWorldTransformAndDisplayedColour) {
    auto* parent = engine::Sprite::create("btn.png");
    parent->setPosition(100, 100);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    auto* under = engine::Sprite::create("gauge.png");
    auto* over = engine::Sprite::create("gauge.png");
    auto* hidden = engine::Sprite::create("gauge.png");
    hidden->setVisible(false);
    // The children are added out of order on purpose of the z values: -1 is drawn before the
    // parent and 1 after it, whichever was added first.
    parent->addChild(over, 1);
    parent->addChild(under, -1);
    parent->addChild(hidden, 2);
    rig.scene()->addChild(parent);
    rig.step();
    const auto& commands = rig.director().getDrawList().commands();
    // Four sprites but three commands, as the hidden one adds none.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].node, under);
    EXPECT_EQ(commands[1].node, parent);
    EXPECT_EQ(commands[2].node, over);
    EXPECT_EQ(commands[1].color.a, 128);
    // The child's own opacity was not changed. It shows 128 because the parent passes its opacity
    // down.
    EXPECT_EQ(commands[2].color.a, 128);
    // The child sits at the parent's content corner: the parent's lower-left (50, 75).
    EXPECT_EQ(commands[2].transform.apply(Vec2{0, 0}), Vec2(50 - 100, 75 - 10));

    // Only the parent moves, by 100, and the child's corner has to follow from x = -50 to 50
    // although the child itself was not touched.
    parent->setPosition(200, 100);
    rig.step();
    EXPECT_EQ(rig.director().getDrawList().commands()[2].transform.apply(Vec2{0, 0}), Vec2(50, 65));

    // A child hidden while its parent moves is placed right when shown again.
    over->setVisible(false);
    // This frame runs with the child already hidden, so the parent's whole move happens while the
    // child is not drawn.
    rig.step();
    parent->setPosition(300, 100);
    rig.step();
    over->setVisible(true);
    rig.step();
    EXPECT_EQ(rig.director().getDrawList().commands()[2].transform.apply(Vec2{0, 0}), Vec2(150, 65));
}

TEST_F(WidgetsTest, WebViewPaneRecordsAndLetsTestsNavigate) {
    auto* web = engine::WebView::create();
    std::vector<std::string> finished;
    // rfind from position 0 can match only at the start, so this accepts URLs beginning with the
    // scheme and refuses those that merely contain it.
    web->setOnShouldStartLoading(
        [](engine::WebView*, const std::string& url) { return url.rfind("https://", 0) == 0; });
    web->setOnDidFinishLoading([&](engine::WebView*, const std::string& url) { finished.push_back(url); });
    web->loadURL("https://example.invalid/ad");
    // navigate asks the callback above and returns its answer.
    EXPECT_FALSE(web->navigate("market://details"));
    EXPECT_TRUE(web->navigate("https://example.invalid/next"));
    web->finishLoading("https://example.invalid/next");
    // The first load and the accepted navigation are recorded; the refused one is not.
    EXPECT_EQ(web->getLoadedUrls().size(), 2u);
    // loadURL and navigate do not report an end of loading by themselves. Only the finishLoading
    // call does.
    EXPECT_EQ(finished, (std::vector<std::string>{"https://example.invalid/next"}));
}

TEST_F(WidgetsTest, InternalChildrenDrawAndEnterButAreNotListed) {
    auto* widget = engine::Widget::create();
    auto* internal = engine::Sprite::create("btn.png");
    auto* child = engine::Sprite::create("gauge.png");
    // The internal child gets the higher z value, so the draw order below shows whether both kinds
    // of children are sorted together.
    widget->addProtectedChild(internal, -1);
    widget->addChild(child, -2);
    rig.scene()->addChild(widget);
    EXPECT_TRUE(internal->isRunning());
    EXPECT_EQ(internal->getParent(), widget);
    // Only the ordinary child is counted, though the internal one has the widget as its parent and
    // is running.
    EXPECT_EQ(widget->getChildrenCount(), 1u);
    internal->runAction(engine::moveBy(1, {60, 0}));
    rig.advance(0.5);
    EXPECT_NEAR(internal->getPositionX(), 30, 0.01);
    const auto& commands = rig.director().getDrawList().commands();
    // The plain widget draws nothing of its own, which leaves one command for each sprite.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].node, child);
    EXPECT_EQ(commands[1].node, internal);
    widget->removeAllChildren();
    // Removing all children leaves the internal ones, so a widget keeps its own parts when its
    // content is cleared.
    EXPECT_EQ(widget->getProtectedChildren().size(), 1u);
}

TEST_F(WidgetsTest, ClonesCopyPropertiesImagesAndWidgetChildren) {
    auto* original = engine::Button::create("btn.png");
    original->setPosition(10, 20);
    original->setTag(5);
    original->setZoomScale(0.3f);
    auto* inner = engine::Button::create("gauge.png");
    inner->setTag(6);
    original->addChild(inner);
    // The cast checks that the clone is a Button itself and not a plainer widget with the same
    // properties.
    auto* copy = dynamic_cast<engine::Button*>(original->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_EQ(copy->getZoomScale(), 0.3f);
    // This size was never set by hand. It comes from the image, so the copy must have taken the
    // image over too.
    EXPECT_EQ(copy->getContentSize(), Size(100, 50));
    ASSERT_NE(copy->getChildByTag(6), nullptr);
    EXPECT_EQ(copy->getChildByTag(6)->getContentSize(), Size(200, 20));
}

TEST_F(WidgetsTest, AWobbleWithinTheDragThresholdClicksAndOneJustBeyondCancelsThePress) {
    std::vector<int> clicks;
    engine::ScrollView* view = list(5, &clicks);
    rig.step();
    const Vec2 firstButton{60 + 45 + 215, 100 + 330 - 55};
    const float threshold = engine::ScrollView::DRAG_THRESHOLD;
    rig.touchDown(firstButton);
    // A move of exactly the threshold still counts as a tap: the button clicks and the list stays
    // at -220.
    rig.touchMove(firstButton + Vec2{0, threshold});
    rig.touchUp(firstButton + Vec2{0, threshold});
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 330 - 550));

    rig.touchDown(firstButton);
    // One unit further is a drag: the press is cancelled, and the content moves by that one unit,
    // to -219.
    rig.touchMove(firstButton + Vec2{0, threshold + 1});
    rig.touchUp(firstButton + Vec2{0, threshold + 1});
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    // Only the part beyond the threshold moves the content: no jump as the drag starts.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 330 - 550 + 1));
}

TEST_F(WidgetsTest, AShrinkingLabelWithAnAbsurdFontSizeStillFinishesItsLayout) {
    // The first size is infinite. At 1e30 a float is so coarse that subtracting 1 leaves it
    // unchanged, so shrinking in small steps from either value would never reach a size that fits.
    for (const float size : {HUGE_VALF, 1e30f}) {
        auto* label = engine::Label::createWithTTF("0123456789", "f.ttf", size, {50, 20});
        label->setOverflow(engine::Label::Overflow::Shrink);
        // Ten digits, each half the font size wide, fill the width of 50 at size 10, whatever size
        // was asked for.
        EXPECT_EQ(label->getRenderedFontSize(), 10) << size;
        EXPECT_EQ(label->getContentSize(), Size(50, 20));
    }
}

TEST_F(WidgetsTest, DefaultAnchorsFollowTheKindOfNode) {
    struct Case {
        // Printed when a check fails, as the loop does not otherwise tell which row it was on.
        const char* kind;
        engine::Node* node;
        Vec2 anchor;
    };
    const Case cases[] = {
        {"plain node", engine::Node::create(), {0, 0}},
        {"sprite", engine::Sprite::create("btn.png"), {0.5f, 0.5f}},
        {"button", engine::Button::create("btn.png"), {0.5f, 0.5f}},
        {"label", engine::Label::createWithTTF("a", "f.ttf", 10), {0.5f, 0.5f}},
        {"progress bar", engine::ProgressBar::create(engine::Sprite::create("gauge.png")), {0.5f, 0.5f}},
        {"web view", engine::WebView::create(), {0.5f, 0.5f}},
        {"digit strip", engine::LabelAtlas::create("1", "digits.png", 20, 28, '0'), {0, 0}},
        {"panel", engine::Layout::create(), {0, 0}},
        {"column", engine::VBox::create(), {0, 0}},
        {"list", engine::ScrollView::create(), {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->getAnchorPoint(), c.anchor) << c.kind;
    }
    // A scene's position is its lower-left corner whatever its anchor.
    engine::Scene* scene = rig.scene();
    EXPECT_EQ(scene->getContentSize(), Size(640, 1024));
    // An ordinary node is shifted by its anchor times its size, so a scene treated like one could
    // end up partly off the screen.
    EXPECT_EQ(scene->convertToWorldSpace({0, 0}), Vec2(0, 0));
}

TEST_F(WidgetsTest, AButtonRemovedWithCleanUpAndAddedAgainStillClicks) {
    auto* button = engine::Button::create("btn.png");
    button->setPosition(200, 200);
    int clicks = 0;
    button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    rig.scene()->addChild(button);
    // Holds a reference across the removal. Without it the parent's release could destroy the
    // button before it is added again.
    const engine::RefPtr<engine::Button> kept(button);
    // Clean-up takes the touch listener away, and entering the scene again has to bring it back.
    button->removeFromParentAndCleanup(true);
    rig.scene()->addChild(button);
    rig.tap({200, 200});
    EXPECT_EQ(clicks, 1);

    // The returned listener must still be the one this switch controls, or the next tap would
    // click.
    button->setTouchEnabled(false);
    rig.tap({200, 200});
    EXPECT_EQ(clicks, 1) << "turning touch off still works after the listener came back";
    button->setTouchEnabled(true);
    rig.tap({200, 200});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, AListRemovedWithCleanUpAndAddedAgainStillClicksAndScrolls) {
    std::vector<int> clicks;
    // The list is held across its removal in the same way. The buttons inside it go through the
    // clean-up along with it.
    const engine::RefPtr<engine::ScrollView> view(list(5, &clicks));
    rig.step();
    view->removeFromParentAndCleanup(true);
    rig.scene()->addChild(view.get());
    rig.step();
    const Vec2 firstButton{60 + 45 + 215, 100 + 330 - 55};
    // The button is several levels below the list, so this click shows that the listeners of
    // descendants came back too.
    rig.tap(firstButton);
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    rig.drag(firstButton, firstButton + Vec2{0, 100});
    EXPECT_NEAR(view->getInnerContainerPosition().y, -220 + 100, 1e-3);
}

TEST_F(WidgetsTest, TheTouchListenerHearsEveryPhaseOfEachFinger) {
    using Type = engine::Widget::TouchEventType;
    auto* widget = engine::Widget::create();
    widget->setContentSize({200, 100});
    widget->setPosition(320, 512);
    // A plain widget has to be told to take touches, unlike the buttons in the other tests.
    widget->setTouchEnabled(true);
    std::vector<Type> heard;
    widget->addTouchEventListener([&heard](engine::Ref*, Type type) { heard.push_back(type); });
    rig.scene()->addChild(widget);

    rig.tap({320, 512});
    // A tap does not move, so no Moved phase is heard between the two.
    EXPECT_EQ(heard, (std::vector<Type>{Type::Began, Type::Ended}));
    heard.clear();
    rig.touchDown({320, 512});
    // The finger leaves the widget, but the widget took the touch when it began and goes on
    // hearing of it.
    rig.touchMove({600, 900});
    rig.touchUp({600, 900});
    EXPECT_EQ(heard, (std::vector<Type>{Type::Began, Type::Moved, Type::Canceled})) << "lifted outside";
    heard.clear();
    // The touch has its own finger id, and the cancel has to name the same id to reach it.
    rig.touchDown({320, 512}, 3);
    rig.director().getEventDispatcher().touchCancel(3);
    EXPECT_EQ(heard, (std::vector<Type>{Type::Began, Type::Canceled}));
}
