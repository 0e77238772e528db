/*
 * Builds the quit question as one tree of nodes: a shaded widget over the visible area, a centred
 * panel on it, and on the panel the question, the ad strip and the two buttons. Positions are
 * relative to the parent, so only the outer widget uses the visible area's origin. Both buttons
 * share one closing step that takes down the outer widget and everything on it with it; Quit then
 * runs the caller's action.
 */
#include "desktop/standin/QuitDialog.h"

#include "desktop/standin/StandInOverlay.h"

#include "engine/core/Actions.h"
#include "engine/core/FilledRect.h"
#include "engine/core/Label.h"
#include "engine/core/Widget.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kFont = "sans-serif";
constexpr engine::Color4B kShade{0, 0, 0, 150};
constexpr engine::Color4B kPanelColor{250, 250, 250, 255};
constexpr engine::Color4B kQuestionColor{40, 40, 40, 255};
constexpr engine::Color4B kButtonColor{60, 120, 220, 255};
constexpr engine::Color4B kButtonText{255, 255, 255, 255};
constexpr engine::Color4B kAdColor{250, 200, 60, 255};
constexpr engine::Color4B kAdText{40, 30, 0, 255};
constexpr engine::Size kPanelSize{520, 420};
constexpr engine::Size kButtonSize{200, 70};
constexpr engine::Size kAdSize{480, 150};

// The text is centred in a box as large as the area and shrinks to fit it. Its position is half
// the area, 100 and 35 on a 200 by 70 button, which suits a parent of that same size; otherwise
// the caller moves it.
engine::Label* label(const std::string& text, float fontSize, const engine::Size& area, const engine::Color4B& color) {
    engine::Label* line = engine::Label::createWithTTF(text, kFont, fontSize, area, engine::TextHAlignment::Center,
                                                       engine::TextVAlignment::Center);
    line->setOverflow(engine::Label::Overflow::Shrink);
    line->setTextColor(color);
    line->setPosition(area.width / 2, area.height / 2);
    return line;
}

engine::Widget* button(const char* name, const std::string& text, engine::Vec2 lowerLeft) {
    engine::Widget* widget = engine::Widget::create();
    widget->setName(name);
    widget->setAnchorPoint({0, 0});
    widget->setContentSize(kButtonSize);
    widget->setPosition(lowerLeft);
    widget->setTouchEnabled(true);
    widget->addChild(engine::FilledRect::create(kButtonSize, kButtonColor));
    widget->addChild(label(text, 28, kButtonSize, kButtonText));
    return widget;
}

} // namespace

engine::Node* QuitDialog::open(engine::Node* layer, int zOrder, std::function<void()> quit) {
    const engine::Rect area = StandInOverlay::visibleArea();
    engine::Widget* blocker = engine::Widget::create();
    blocker->setName(NAME);
    blocker->setAnchorPoint({0, 0});
    blocker->setContentSize(area.size);
    blocker->setPosition(area.origin);
    // The widget covers the whole visible area and takes touches itself, which keeps them from
    // what lies beneath the dialog.
    blocker->setTouchEnabled(true);
    blocker->addChild(engine::FilledRect::create(area.size, kShade));

    engine::Node* panel = engine::FilledRect::create(kPanelSize, kPanelColor);
    panel->setPosition((area.size.width - kPanelSize.width) / 2, (area.size.height - kPanelSize.height) / 2);
    blocker->addChild(panel);
    engine::Node* question = label("Quit the game?", 32, {kPanelSize.width, 80}, kQuestionColor);
    // Only the height is replaced, 420 - 50 = 370; the label already stands at half the panel's
    // width, 260, because its area is as wide as the panel.
    question->setPositionY(kPanelSize.height - 50);
    panel->addChild(question);

    engine::Node* strip = engine::FilledRect::create(kAdSize, kAdColor);
    strip->setName("ad_strip");
    strip->setPosition((kPanelSize.width - kAdSize.width) / 2, 120);
    strip->addChild(label("ad (desktop stand-in)", 22, kAdSize, kAdText));
    panel->addChild(strip);

    engine::Widget* stay = button("stay", "Stay", {30, 25});
    // The right margin mirrors Stay's left one: 520 - 30 - 200 = 290, so Stay spans 30 to 230 and
    // Quit 290 to 490.
    engine::Widget* leave = button("quit", "Quit", {kPanelSize.width - 30 - kButtonSize.width, 25});
    // Taken away on the next frame, never from inside the touch that is being handled.
    const auto close = [blocker] {
        // Hidden at once, since the removal is an action that runs later. The plain pointer is
        // enough: the listeners holding it belong to buttons inside this very widget.
        blocker->setVisible(false);
        blocker->runAction(engine::removeSelf());
    };
    stay->addClickEventListener([close](engine::Ref*) { close(); });
    // The action is moved into the listener, which outlives this call. The dialog is closed before
    // the action runs, and an empty action just closes it.
    leave->addClickEventListener([close, quit = std::move(quit)](engine::Ref*) {
        close();
        if (quit) {
            quit();
        }
    });
    panel->addChild(stay);
    panel->addChild(leave);
    layer->addChild(blocker, zOrder);
    return blocker;
}
