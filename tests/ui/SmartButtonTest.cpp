/*
 * Plays touches and time against a SmartButton in a small scene and checks its scale, its
 * long-press callbacks and its clicks. A press takes 0.1 off both scale axes until release.
 * Holding for the trigger time of one second calls the once listener, then the repeat listener
 * frame by frame until the touch ends, leaves the button or the button is disabled. Most tests
 * build a button through the helpers, touch its centre, advance the clock and compare counters, so
 * the order of touch and advance calls is what they really test.
 */
#include "ui/SmartButton.h"

#include "ToolkitFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

// Places a 100x50 button by its centre, so at (320, 500) it takes touches from x 270 to 370 and y
// 475 to 525. The scene holds the button; the returned pointer is for use while the fixture lives.
SmartButton* addButton(ToolkitFixture& fixture, Vec2 position) {
    ToolkitFixture::addFrame("btn.png", 100, 50);
    SmartButton* button = SmartButton::create("btn.png", "btn.png", "", engine::Widget::TextureResType::Plist);
    button->setPosition(position);
    fixture.scene()->addChild(button);
    return button;
}

// The listeners capture this by reference, so it must stay alive for as long as touches are sent
// or time is advanced.
struct Presses {
    int once = 0;
    int repeat = 0;
    int clicks = 0;
};

// A button at (320, 500) whose long presses, repeats and clicks are counted.
SmartButton* addCountedButton(ToolkitFixture& fixture, Presses& presses) {
    SmartButton* button = addButton(fixture, {320, 500});
    button->addLongPressEventOnceListener([&presses](engine::Ref*) { ++presses.once; });
    button->addLongPressEventListener([&presses](engine::Ref*) { ++presses.repeat; });
    button->addClickEventListener([&presses](engine::Ref*) { ++presses.clicks; });
    return button;
}

} // namespace

TEST(SmartButton, APressShrinksEachAxisByTheZoomScaleAndReleaseRestoresIt) {
    struct Case {
        const char* name;
        float scaleX, scaleY;
    };
    // The last is the title's full-screen tap area: a one-pixel picture stretched over a tall screen.
    const Case cases[] = {{"resting", 1.0f, 1.0f}, {"scaled by a page", 0.8f, 0.8f}, {"stretched", 640, 1136}};
    for (const Case& c : cases) {
        ToolkitFixture fixture({640, 1136});
        fixture.rig().writePng("artworks/pixel.png", 1, 1);
        SmartButton* button = SmartButton::create("pixel.png", "pixel.png", "");
        button->setPosition(320, 568);
        button->setScale(c.scaleX, c.scaleY);
        int clicks = 0;
        button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
        fixture.scene()->addChild(button);

        // The second press shows that the first one put back the exact scale. A button that
        // remembered its shrunken scale as the resting one would drift by another 0.1 here.
        for (int press = 0; press < 2; ++press) {
            fixture.rig().touchDown({320, 568});
            EXPECT_TRUE(button->isSelecting()) << c.name;
            // The zoom is subtracted, not multiplied: 0.8 becomes 0.7 and 640 becomes 639.9. The
            // two axes are checked separately because the stretched case has different scales.
            EXPECT_FLOAT_EQ(button->getScaleX(), c.scaleX - 0.1f) << c.name;
            EXPECT_FLOAT_EQ(button->getScaleY(), c.scaleY - 0.1f) << c.name;
            fixture.rig().touchUp({320, 568});
            EXPECT_FALSE(button->isSelecting()) << c.name;
            EXPECT_FLOAT_EQ(button->getScaleX(), c.scaleX) << c.name << " press " << press;
            EXPECT_FLOAT_EQ(button->getScaleY(), c.scaleY) << c.name << " press " << press;
        }
        EXPECT_EQ(clicks, 2) << c.name;
    }
}

// The one-pixel picture covers the whole 640x1136 screen only while both scales are kept. If
// release put the x scale on both axes, the button would span y 248 to 888, and the taps at 1130
// and 5 would miss it.
TEST(SmartButton, AStretchedButtonStillTakesTapsNearTheScreenEdgesAfterAPress) {
    ToolkitFixture fixture({640, 1136});
    fixture.rig().writePng("artworks/pixel.png", 1, 1);
    SmartButton* button = SmartButton::create("pixel.png", "pixel.png", "");
    button->setPosition(320, 568);
    button->setScale(640, 1136);
    int clicks = 0;
    button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    fixture.scene()->addChild(button);
    fixture.rig().tap({320, 568});
    fixture.rig().tap({320, 1130});
    fixture.rig().tap({320, 5});
    EXPECT_EQ(clicks, 3);
}

// Enabling may restore a resting scale, but no press has recorded one here. The page's 0.75 must
// survive instead of being replaced by a default such as 1.
TEST(SmartButton, EnablingAButtonThatWasNeverPressedKeepsTheScaleAPageGaveIt) {
    ToolkitFixture fixture;
    SmartButton* button = addButton(fixture, {320, 500});
    button->setScale(0.75f);
    button->setEnabled(false);
    button->setEnabled(true);
    EXPECT_FLOAT_EQ(button->getScale(), 0.75f);
}

TEST(SmartButton, LongPressFiresOnceAfterTheTriggerTimeThenOnEveryFrameAtAnyFrameRate) {
    for (const int hertz : {30, 60}) {
        ToolkitFixture fixture;
        // The frame length changes between runs, so a trigger counted in frames instead of seconds
        // would fail at one of the two rates.
        fixture.rig().director().setAnimationInterval(1.0 / hertz);
        Presses presses;
        addCountedButton(fixture, presses);

        fixture.rig().touchDown({320, 500});
        // Stops 0.05 s short of the one-second trigger. The next advance brings the hold to 2.0 s,
        // which leaves about one second of repeats: near 30 calls at 30 Hz and 60 at 60 Hz.
        fixture.rig().advance(0.95);
        EXPECT_EQ(presses.once, 0) << hertz;
        fixture.rig().advance(1.05);
        EXPECT_EQ(presses.once, 1) << hertz;
        // One second of repeats, give or take the frame that ends the count-down.
        EXPECT_NEAR(presses.repeat, hertz, 2) << hertz;
        fixture.rig().touchUp({320, 500});
        // Taken after release, so the following half second shows that letting go ends the
        // repeats.
        const int repeats = presses.repeat;
        fixture.rig().advance(0.5);
        EXPECT_EQ(presses.repeat, repeats) << hertz;
        EXPECT_EQ(presses.clicks, 1) << "a click still follows a long press at " << hertz;
    }
}

TEST(SmartButton, AShortPressOrNoListenersGiveNoLongPress) {
    ToolkitFixture fixture;
    Presses presses;
    addCountedButton(fixture, presses);
    fixture.rig().touchDown({320, 500});
    fixture.rig().advance(0.5);
    fixture.rig().touchUp({320, 500});
    // Together with the first half second this passes the trigger time, so a count-down that kept
    // running after release would be caught.
    fixture.rig().advance(1.0);
    EXPECT_EQ(presses.once, 0);
    EXPECT_EQ(presses.repeat, 0);

    SmartButton* bare = addButton(fixture, {100, 100});
    fixture.rig().touchDown({100, 100});
    // Held well past the trigger with no long-press listener set: the button must cope with that
    // and simply stay shrunk at 0.9 until release.
    fixture.rig().advance(2.0);
    EXPECT_FLOAT_EQ(bare->getScale(), 0.9f);
    fixture.rig().touchUp({100, 100});
    EXPECT_FLOAT_EQ(bare->getScale(), 1.0f);
}

TEST(SmartButton, SlidingOffOrDisablingStopsTheLongPressAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // the fixture and button it needs as arguments.
        void (*interrupt)(ToolkitFixture&, SmartButton*);
    };
    const Case cases[] = {
        {"disabled",
         [](ToolkitFixture&, SmartButton* button) {
             button->setEnabled(false);
         }},
        {"slid off",
         [](ToolkitFixture& fixture, SmartButton*) {
             fixture.rig().touchMove({320, 900});
         }},
    };
    for (const Case& c : cases) {
        ToolkitFixture fixture;
        Presses presses;
        SmartButton* button = addCountedButton(fixture, presses);
        fixture.rig().touchDown({320, 500});
        // Half a second past the trigger, so the repeats are already running when the interruption
        // comes. That tests stopping them, not just cancelling the count-down.
        fixture.rig().advance(1.5);
        ASSERT_EQ(presses.once, 1) << c.name;
        c.interrupt(fixture, button);
        const int repeats = presses.repeat;
        fixture.rig().advance(0.5);
        EXPECT_EQ(presses.repeat, repeats) << c.name;
        // Released at y 900, far above the button's top edge at 525, so neither case may end in a
        // click.
        fixture.rig().touchUp({320, 900});
        EXPECT_EQ(presses.clicks, 0) << c.name;
    }
}

TEST(SmartButton, AListenerThatDisablesTheButtonGetsNoRepeats) {
    ToolkitFixture fixture;
    SmartButton* button = addButton(fixture, {320, 500});
    int repeats = 0;
    // Disables the button from inside its own callback, at the moment when repeats would begin.
    // The count of 0 means that not even one repeat may slip through after the once listener
    // returns.
    button->addLongPressEventOnceListener([button](engine::Ref*) { button->setEnabled(false); });
    button->addLongPressEventListener([&repeats](engine::Ref*) { ++repeats; });
    fixture.rig().touchDown({320, 500});
    fixture.rig().advance(2.0);
    EXPECT_EQ(repeats, 0);
    EXPECT_FALSE(button->isEnabled());
}

TEST(SmartButton, FactoriesStartAtRestWithTheDefaultTrigger) {
    ToolkitFixture fixture;
    ToolkitFixture::addFrame("btn.png", 100, 50);
    for (SmartButton* button : {SmartButton::create(),
                                SmartButton::create("btn.png", "btn.png", "", engine::Widget::TextureResType::Plist)}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isSelecting());
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
        // The timings in the tests above, such as 0.95 s being too short, rest on this default of
        // one second.
        EXPECT_FLOAT_EQ(button->getLongPressTriggerTime(), 1.0f);
    }
    // Also covers the button created without pictures, which must not ask for an asset that does
    // not exist.
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
}
