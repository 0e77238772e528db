#pragma once

#include "engine/core/Button.h"

#include <functional>
#include <string>

// The game's button: drawn a zoom-scale step smaller while a finger is on it, and with a long press
// that fires a "once" listener after the trigger time and a "repeat" listener on every frame after
// that until the finger lifts, slides off or the button is disabled. Clicks and their sound are the
// caller's.
//
// The resting scale is recorded per axis, so a button stretched to a non-uniform size (a full-screen
// tap area) keeps its shape after a press.
class SmartButton : public engine::Button {
public:
    using LongPressCallback = std::function<void(engine::Ref* sender)>;

    static constexpr float DEFAULT_TRIGGER_SECONDS = 1.0f;

    static SmartButton* create();
    // An empty disabled name means none.
    static SmartButton* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                               TextureResType type = TextureResType::Local);

    using engine::Button::init;
    void setup();

    void setLongPressTriggerTime(float seconds) { triggerSeconds_ = seconds; }
    float getLongPressTriggerTime() const { return triggerSeconds_; }
    bool isSelecting() const { return selecting_; }
    // Each replaces the listener set before.
    void addLongPressEventListener(LongPressCallback callback) { onLongPress_ = std::move(callback); }
    void addLongPressEventOnceListener(LongPressCallback callback) { onLongPressOnce_ = std::move(callback); }

    // The two per-frame steps of a press: the count-down, then the repeat.
    void longPressTimer(float dt);
    void longPress(float dt);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void stopLongPress();

    bool selecting_ = false;
    // Only a press that shrank the button gives it back its resting scale, so enabling a button that
    // a page has scaled leaves that scale alone.
    bool shrunk_ = false;
    float restingScaleX_ = 1.0f;
    float restingScaleY_ = 1.0f;
    float triggerSeconds_ = DEFAULT_TRIGGER_SECONDS;
    float remainingSeconds_ = 0.0f;
    LongPressCallback onLongPress_;
    LongPressCallback onLongPressOnce_;
};
