/*
 * Drives the shrink effect and the long press from the button's press-state hooks. A press starts
 * a count-down under one schedule key; when it runs out, it hands over to the repeat under a
 * second key. Leaving the pressed state cancels both.
 */
#include "ui/SmartButton.h"

namespace {

constexpr const char* kTimerKey = "longPressTimer";
constexpr const char* kRepeatKey = "longPress";

} // namespace

SmartButton* SmartButton::create() {
    SmartButton* button = engine::createAutoreleased<SmartButton>();
    if (button != nullptr) {
        button->setup();
    }
    return button;
}

SmartButton* SmartButton::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                 TextureResType type) {
    SmartButton* button = engine::createAutoreleased<SmartButton>(normal, pressed, disabled, type);
    if (button != nullptr) {
        button->setup();
    }
    return button;
}

void SmartButton::setup() {
    selecting_ = false;
    shrunk_ = false;
    restingScaleX_ = 1.0f;
    restingScaleY_ = 1.0f;
    setScale(1.0f);
}

void SmartButton::onPressStateChangedToPressed() {
    selecting_ = true;
    engine::Button::onPressStateChangedToPressed();
    // A second pressed call without a release must not record the shrunk scale. With resting scale
    // 1 and zoom 0.1, it would otherwise store 0.9 and shrink to 0.8.
    if (!shrunk_) {
        restingScaleX_ = getScaleX();
        restingScaleY_ = getScaleY();
        shrunk_ = true;
    }
    setScale(restingScaleX_ - getZoomScale(), restingScaleY_ - getZoomScale());
    remainingSeconds_ = triggerSeconds_;
    unschedule(kRepeatKey);
    schedule([this](float dt) { longPressTimer(dt); }, kTimerKey);
}

void SmartButton::onPressStateChangedToNormal() {
    selecting_ = false;
    engine::Button::onPressStateChangedToNormal();
    if (shrunk_) {
        setScale(restingScaleX_, restingScaleY_);
        shrunk_ = false;
    }
    stopLongPress();
}

void SmartButton::onPressStateChangedToDisabled() {
    engine::Button::onPressStateChangedToDisabled();
    stopLongPress();
}

void SmartButton::stopLongPress() {
    unschedule(kTimerKey);
    unschedule(kRepeatKey);
}

void SmartButton::longPressTimer(float dt) {
    // The tick that uses up the time only returns; the next one fires. A 1 s trigger with 0.25 s
    // frames fires on the fifth tick.
    if (remainingSeconds_ > 0) {
        remainingSeconds_ -= dt;
        return;
    }
    unschedule(kTimerKey);
    schedule([this](float step) { longPress(step); }, kRepeatKey);
    if (onLongPressOnce_) {
        // Runs a copy, because the listener may replace itself during the call and would destroy
        // the function being run. The repeat is already scheduled, so a listener that disables the
        // button also cancels it.
        const LongPressCallback once = onLongPressOnce_;
        once(this);
    }
}

void SmartButton::longPress(float) {
    if (onLongPress_) {
        const LongPressCallback repeat = onLongPress_;
        repeat(this);
    }
}
