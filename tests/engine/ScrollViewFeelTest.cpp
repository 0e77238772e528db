/*
 * Tests how a scroll view feels under finger, wheel and programmed scrolling, by feeding touches
 * and frames through a scene rig and reading the inner container's position. The fixture builds a
 * list of equal rows and collects clicks and scroll events. swipe leaves the list flung, and
 * follow then steps it frame by frame until it rests. The numbers rest on one scale: the position
 * is 0 at the bottom end and view height minus content height at the top end.
 */
#include "engine/core/Button.h"
#include "engine/core/DrawList.h"
#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::ScrollView;
using engine::Vec2;

namespace {

constexpr float kRow = 110;
// Three rows fit exactly, which the tests that bring a row into view rely on.
constexpr float kViewHeight = 330;
// A point on the list, clear of its row buttons.
const Vec2 kOnList{80, 250};

class ScrollFeelTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.writePng("artworks/btn.png", 100, 50);
        rig.runScene();
    }

    // A 520 x 330 list at (60, 100) with rows of 110, each with a button.
    ScrollView* list(int rows, bool bounce) {
        // The pointers belong to the list built before, which a looping test has removed from the
        // scene by now.
        rows_.clear();
        auto* view = ScrollView::create();
        view->setContentSize({520, kViewHeight});
        view->setPosition(60, 100);
        view->setBounceEnabled(bounce);
        view->setInnerContainerSize({520, kRow * rows});
        auto* column = engine::VBox::create({520, kRow * rows});
        for (int i = 0; i < rows; ++i) {
            auto* row = engine::Layout::create();
            row->setContentSize({520, kRow});
            auto* button = engine::Button::create("btn.png");
            button->setPosition(400, 55);
            button->addClickEventListener([this, i](engine::Ref*) { clicks.push_back(i); });
            row->addChild(button);
            rows_.push_back(row);
            column->addChild(row);
        }
        view->addChild(column);
        view->addEventListener([this](engine::Ref*, ScrollView::EventType type) { events.push_back(type); });
        rig.scene()->addChild(view);
        rig.step();
        return view;
    }
    // Grows as the content moves up. With 30 rows it runs from 330 - 3300 = -2970 at the top end
    // to 0 at the bottom end.
    static float y(const ScrollView* view) { return view->getInnerContainerPosition().y; }
    // A quick swipe: `moves` frames of `perFrame` units each, released on the next frame.
    void swipe(Vec2 from, float perFrame, int moves) {
        rig.touchDown(from);
        rig.step();
        Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at = at + Vec2{0, perFrame};
            rig.touchMove(at);
            rig.step();
        }
        // No further frame passes between the last move's step and the lift, so the finger still
        // counts as moving when it leaves.
        rig.touchUp(at);
    }
    // Per-frame positions until the list rests (at most `seconds`).
    std::vector<float> follow(const ScrollView* view, double seconds) {
        std::vector<float> positions;
        // Gives an empty result if the list is already at rest, and stops at the time limit if it
        // never settles.
        for (double t = 0; t < seconds && view->isAutoScrolling(); t += 1.0 / 60) {
            rig.step();
            positions.push_back(y(view));
        }
        return positions;
    }

    SceneRig rig;
    std::vector<int> clicks;
    std::vector<ScrollView::EventType> events;
    std::vector<engine::Layout*> rows_;
};

} // namespace

TEST_F(ScrollFeelTest, AFlingCarriesOnSlowingDownAndStops) {
    ScrollView* view = list(30, true);
    // The finger travels 200 units in all, a small part of the 2970 this list can scroll.
    swipe(kOnList, 40, 5);
    const float released = y(view);
    ASSERT_TRUE(view->isAutoScrolling());
    const std::vector<float> positions = follow(view, 5);
    ASSERT_GT(positions.size(), 10u);
    EXPECT_FALSE(view->isAutoScrolling()) << "it comes to rest";
    float previousStep = positions.front() - released;
    EXPECT_GT(previousStep, 0);
    for (size_t i = 1; i < positions.size(); ++i) {
        const float step = positions[i] - positions[i - 1];
        EXPECT_GE(step, 0) << "frame " << i;
        // The steps may shrink or stay equal; the small allowance absorbs float rounding in the
        // differences of large positions.
        EXPECT_LE(step, previousStep + 1e-3) << "frame " << i << ": it only slows down";
        previousStep = step;
    }
    // 40 units a frame is 2400 a second: it carries on for roughly speed x time constant.
    const float carried = y(view) - released;
    // A speed that decays exponentially covers speed times time constant in total. The bounds are
    // wide, so the test holds the rule and not the exact curve.
    EXPECT_GT(carried, 0.5f * 2400 * ScrollView::FLING_TIME_CONSTANT);
    EXPECT_LT(carried, 1.2f * 2400 * ScrollView::FLING_TIME_CONSTANT);
    rig.advance(1);
    EXPECT_EQ(y(view), positions.back());
}

TEST_F(ScrollFeelTest, AFingerThatRestsBeforeLiftingOrInertiaOffLeavesTheContentWhereItIs) {
    ScrollView* resting = list(30, true);
    rig.touchDown(kOnList);
    rig.step();
    rig.touchMove(kOnList + Vec2{0, 60});
    rig.step();
    rig.touchMove(kOnList + Vec2{0, 120});
    // The finger stays still for 0.2 seconds before it lifts, long enough for the earlier movement
    // not to count as a fling.
    rig.advance(0.2);
    rig.touchUp(kOnList + Vec2{0, 120});
    const float left = y(resting);
    rig.advance(0.5);
    EXPECT_EQ(y(resting), left);

    resting->setInertiaScrollEnabled(false);
    // The same swipe that flings the list in the test above; here only the inertia switch keeps it
    // from carrying on.
    swipe(kOnList, 40, 5);
    const float released = y(resting);
    rig.advance(0.5);
    EXPECT_EQ(y(resting), released);
}

TEST_F(ScrollFeelTest, PulledPastAnEndTheContentResistsAndSpringsBack) {
    struct Case {
        const char* name;
        float pull; // finger travel; downwards pulls past the top end
        bool bounce;
    };
    const Case cases[] = {{"top, bounce", -200, true},
                          {"bottom, bounce", 200, true},
                          {"top, no bounce", -200, false},
                          {"bottom, no bounce", 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the list of the previous case, which would otherwise lie under the same touches.
        rig.scene()->removeAllChildren();
        ScrollView* view = list(5, c.bounce);
        // Without inertia, any movement after the lift can only be the spring back.
        view->setInertiaScrollEnabled(false);
        // 330 - 550 = -220 for five rows. A new list starts there, so only the cases at the other
        // end have to jump first.
        const float top = kViewHeight - 5 * kRow;
        const float end = c.pull < 0 ? top : 0;
        if (c.pull > 0) {
            view->jumpToBottom();
        }
        rig.touchDown(kOnList);
        rig.touchMove(kOnList + Vec2{0, c.pull / 2});
        rig.touchMove(kOnList + Vec2{0, c.pull});
        const float overshoot = std::fabs(y(view) - end);
        if (c.bounce) {
            EXPECT_GT(overshoot, 10);
            // The first DRAG_THRESHOLD units of travel only start the drag. Content that followed
            // the finger freely would overshoot by the rest, so anything less shows resistance.
            EXPECT_LT(overshoot, std::fabs(c.pull) - ScrollView::DRAG_THRESHOLD) << "resisted";
        } else {
            EXPECT_EQ(overshoot, 0);
        }
        rig.advance(0.5);
        if (c.bounce) {
            EXPECT_NE(y(view), end) << "held, it stays pulled";
        }
        rig.touchUp(kOnList + Vec2{0, c.pull});
        rig.advance(ScrollView::BOUNCE_BACK_SECONDS + 0.05);
        EXPECT_EQ(y(view), end);
        EXPECT_FALSE(view->isAutoScrolling());
    }
}

TEST_F(ScrollFeelTest, AFlingIntoAnEndRunsALittlePastWithBounceAndStopsDeadWithout) {
    for (const bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        rig.scene()->removeAllChildren();
        ScrollView* view = list(8, bounce);
        // Eight rows leave 880 - 330 = 550 units to the bottom end. The finger covers at most 180
        // of them, and the fling, at 45 units a frame, has to reach the end by itself.
        swipe(kOnList, 45, 4);
        float furthest = y(view);
        for (const float position : follow(view, 3)) {
            furthest = std::max(furthest, position);
        }
        EXPECT_EQ(y(view), 0) << "at the bottom end";
        if (bounce) {
            EXPECT_GT(furthest, 0);
            // A quarter of the view height, 82.5 units, is the furthest a fling may run past the
            // end.
            EXPECT_LE(furthest, kViewHeight / 4);
        } else {
            EXPECT_EQ(furthest, 0);
        }
        // Running past the end and coming back must still report the bottom once. The list of
        // events is shared by both rounds, so it is emptied after the count.
        EXPECT_EQ(std::count(events.begin(), events.end(), ScrollView::EventType::ScrollToBottom), 1);
        events.clear();
    }
}

TEST_F(ScrollFeelTest, ATouchOnAMovingListStopsItAndClicksNothing) {
    ScrollView* view = list(30, true);
    swipe(kOnList, 40, 5);
    rig.advance(0.1);
    ASSERT_TRUE(view->isAutoScrolling());
    Vec2 button;
    for (const engine::Node* row : rows_) {
        const Vec2 centre = row->convertToWorldSpace({400, 55});
        // The view covers y 100 to 430 and a button is 50 high, so a centre between 130 and 400
        // keeps the whole button inside. If several rows qualify, the last one is taken.
        if (centre.y > 130 && centre.y < 400) {
            button = centre;
        }
    }
    ASSERT_NE(button, Vec2(0, 0));
    rig.touchDown(button);
    const float stopped = y(view);
    rig.step(3);
    // The touch that halts the list is used up by that: the list stays still for three frames and
    // the lift over a button gives no click.
    EXPECT_EQ(y(view), stopped);
    rig.touchUp(button);
    EXPECT_TRUE(clicks.empty());
    rig.tap(button);
    EXPECT_FALSE(clicks.empty()) << "the next tap clicks";
}

TEST_F(ScrollFeelTest, ScrollingToARowOrAPercentBringsItIntoView) {
    ScrollView* view = list(30, true);
    // The row's lower edge in the view's own space: 0 means it rests on the bottom edge, and 330 -
    // 110 = 220 puts the row right under the top edge.
    auto bottomOf = [view](const engine::Node* row) {
        return view->convertToNodeSpace(row->convertToWorldSpace({0, 0})).y;
    };
    view->scrollToItem(rows_[20], 0.3f);
    rig.advance(0.35);
    EXPECT_NEAR(bottomOf(rows_[20]), 0, 1e-3) << "a row below comes up to the bottom edge";
    const float shown = y(view);
    // With row 20 at the bottom edge the view shows rows 18 to 20, so row 19 needs no scrolling. A
    // duration of 0 moves at once, which is why no frame runs before the checks.
    view->scrollToItem(rows_[19], 0);
    EXPECT_EQ(y(view), shown) << "a row in view stays where it is";
    view->scrollToItem(rows_[5], 0);
    EXPECT_NEAR(bottomOf(rows_[5]) + kRow, kViewHeight, 1e-3) << "a row above comes down to the top edge";

    view->scrollToPercentVertical(100, 0.2f, true);
    rig.advance(0.25);
    EXPECT_EQ(y(view), 0);
    view->scrollToTop(0.2f, false);
    rig.advance(0.25);
    EXPECT_EQ(y(view), kViewHeight - 30 * kRow);
}

TEST_F(ScrollFeelTest, TheWheelScrollsTheListUnderThePointerButNotThroughAModalCover) {
    ScrollView* view = list(30, true);
    const float top = y(view);
    EXPECT_TRUE(ScrollView::scrollListAt(kOnList, -2));
    rig.advance(0.2);
    // Negative notches go down the list, which raises the position. Turning back by five is more
    // than the two steps gone, so the list stops at its top end.
    EXPECT_EQ(y(view), top + 2 * ScrollView::WHEEL_STEP);
    EXPECT_TRUE(ScrollView::scrollListAt(kOnList, 5));
    rig.advance(0.2);
    EXPECT_EQ(y(view), top) << "no further than the end";
    EXPECT_FALSE(ScrollView::scrollListAt({600, 1000}, 1)) << "off the list";

    auto* cover = engine::Button::create("btn.png");
    // 100 x 50 scaled by 20 spans 2000 x 1000 about (320, 400) and so hides the list, which lies
    // below it in z order.
    cover->setScale(20);
    cover->setPosition(320, 400);
    rig.scene()->addChild(cover, 10);
    EXPECT_FALSE(ScrollView::scrollListAt(kOnList, -1));
}

TEST_F(ScrollFeelTest, TheScrollBarShowsWhileTheListMovesAndThenGoes) {
    ScrollView* view = list(30, true);
    view->setScrollBarColor({242, 190, 98});
    EXPECT_EQ(view->getScrollBarRect().size.height, 0);
    view->scrollToPercentVertical(50, 0.2f, true);
    rig.advance(0.1);
    const engine::Rect bar = view->getScrollBarRect();
    EXPECT_GT(bar.size.height, 0);
    EXPECT_GT(bar.getMinY(), 12);
    EXPECT_LT(bar.getMaxY(), kViewHeight - 12);
    bool drawn = false;
    for (const auto& command : rig.director().getDrawList().commands()) {
        // The red value set above tells the bar apart from anything else the list itself draws.
        drawn |= command.node == view && command.color.r == 242;
    }
    EXPECT_TRUE(drawn);
    // Long enough for the rest of the scroll plus the time the bar stays on after the list has
    // stopped.
    rig.advance(0.2 + ScrollView::SCROLL_BAR_LINGER);
    EXPECT_EQ(view->getScrollBarRect().size.height, 0);
}
