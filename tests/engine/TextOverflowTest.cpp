/*
 * Checks which labels the overflow search reports and how a finding is worded. The fixture puts
 * one label on a screen-sized panel, a test then changes the label or the panel, and the search
 * walks that panel against the same 200 x 100 screen. A finding carries two separate flags, one
 * for text larger than the label's own area and one for text drawn past the screen. The last test
 * skips the search and measures the laid-out text directly.
 */
#include "engine/core/TextOverflow.h"

#include "engine/core/Label.h"
#include "engine/core/Layout.h"

#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Label;
using engine::Layout;
using engine::Node;

namespace {

// Fixed metrics at size 10: a Latin letter is 5 wide, a line 10 high.
constexpr float kFontSize = 10;
const engine::Rect kScreen{0, 0, 200, 100};

struct TextOverflowTest : ::testing::Test {
    // A screen-sized panel holding one label centred on the screen.
    Label& place(const char* text, engine::Size area) {
        // The pointers from the previous call are replaced here, so a reference returned earlier
        // must not be used after the next call.
        panel = Layout::create();
        panel->setContentSize(kScreen.size);
        label = Label::createWithTTF(text, "fonts/face.ttf", kFontSize, area);
        label->setPosition(100, 50);
        panel->addChild(label.get());
        return *label;
    }

    // Declared first, so it is built before the pointers below and destroyed after them.
    FreshProcessState fresh;
    engine::RefPtr<Layout> panel;
    engine::RefPtr<Label> label;
};

} // namespace

TEST_F(TextOverflowTest, ReportsVisibleTextPastItsAreaOrTheScreen) {
    const auto nothing = [](Layout&, Label&) {
    };
    struct Case {
        const char* name;
        const char* text;
        engine::Size area;
        std::function<void(Layout&, Label&)> change;
        bool pastArea;
        bool offScreen;
    };
    // Ten letters need 50 and overflow a width of 40. Three lines need 30 and overflow a height of
    // 20. Centred at x 195, a text 20 wide spans 185 to 205 and crosses the right edge at 200.
    const Case cases[] = {
        {"fits its area", "abcd", {40, 10}, nothing, false, false},
        {"a word wider than the area", "abcdefghij", {40, 20}, nothing, true, false},
        {"three lines in a two-line area", "ab cd ef", {10, 20}, nothing, true, false},
        {"a width alone leaves the height free", "ab cd ef", {10, 0}, nothing, false, false},
        {"shrunk until it fits",
         "abcdefghij",
         {40, 20},
         [](Layout&, Label& l) { l.setOverflow(Label::Overflow::Shrink); },
         false,
         false},
        {"under a hidden parent", "abcdefghij", {40, 20}, [](Layout& p, Label&) { p.setVisible(false); }, false, false},
        {"faded out by its parent",
         "abcdefghij",
         {40, 20},
         [](Layout& p, Label&) {
             p.setCascadeOpacityEnabled(true);
             p.setOpacity(0);
         },
         false,
         false},
        {"past the right edge", "abcd", {}, [](Layout&, Label& l) { l.setPosition(195, 50); }, false, true},
        {"past every edge when scaled up", "abcd", {}, [](Layout&, Label& l) { l.setScale(12); }, false, true},
        {"scrolled out of a clipping list",
         "abcd",
         {},
         [](Layout& p, Label& l) {
             p.setClippingEnabled(true);
             l.setPosition(100, -30);
         },
         false,
         false},
    };
    for (const Case& c : cases) {
        Label& text = place(c.text, c.area);
        c.change(*panel, text);
        const std::vector<engine::TextOverflow> found = engine::findTextOverflows(*panel, kScreen);
        if (!c.pastArea && !c.offScreen) {
            // The message is built only when the expectation fails, so front() is not reached on
            // an empty list.
            EXPECT_TRUE(found.empty()) << c.name << ": " << engine::describe(found.front());
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].label, &text) << c.name;
        EXPECT_EQ(found[0].pastArea, c.pastArea) << c.name;
        EXPECT_EQ(found[0].offScreen, c.offScreen) << c.name;
    }
}

TEST_F(TextOverflowTest, TheReportNamesTheTextAndTheSizes) {
    place("abcdefghij", {40, 20});
    std::vector<engine::TextOverflow> found = engine::findTextOverflows(*panel, kScreen);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(engine::describe(found[0]), "\"abcdefghij\" needs 50 x 10 in an area of 40 x 20");

    // Without an area only the screen check can fire. The wider line is 20, so centred at x 5 the
    // text starts at -5.
    label->setDimensions(0, 0);
    label->setString("two\nline");
    label->setPositionX(5);
    found = engine::findTextOverflows(*panel, kScreen);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(engine::describe(found[0]), "\"two\\nline\" is drawn at (-5, 40) 20 x 20, past the screen of 200 x 100");
}

TEST_F(TextOverflowTest, TheLeadingBelowTheLastLineNeedsNoRoom) {
    Label& text = place("ab\ncd", {});
    text.setLineHeight(14);
    // Two full lines would be 28 high. The last one counts only its font size, which gives 24.
    EXPECT_EQ(engine::laidOutTextSize(text).height, 14 + kFontSize);
}
