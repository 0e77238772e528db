#pragma once

#include "engine/core/Action.h"
#include "engine/core/Ease.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

struct Animation;

// The action factories. Durations are seconds; instants take no time. Tweens read their start value
// (position, scale, rotation, opacity, percentage) when they start, not when they are built.

Action delay(double seconds);
Action call(std::function<void()> function);
Action show();
Action hide();
// Removes the node with clean-up. Instant steps after it in the same sequence still run in that step.
Action removeSelf();
Action place(Vec2 position);

// One after another: leftover time of a finished step carries into the next, so leading instants and
// zero-length steps all run in the first step.
Action sequence(std::vector<Action> actions);
Action sequence(std::initializer_list<Action> actions);
// Side by side; lasts as long as the longest.
Action parallel(std::vector<Action> actions);
Action parallel(std::initializer_list<Action> actions);
// Leftover time of each pass carries into the next.
Action repeatForever(Action action);
Action repeat(Action action, unsigned times);

Action moveTo(double seconds, Vec2 position);
Action moveBy(double seconds, Vec2 delta);
// B(t) = (1-t)^3 P0 + 3(1-t)^2 t C1 + 3(1-t) t^2 C2 + t^3 E, P0 the position at start; C1, C2 and E absolute.
Action bezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
Action scaleTo(double seconds, float scale);
Action scaleTo(double seconds, float scaleX, float scaleY);
// Clockwise degrees.
Action rotateBy(double seconds, float degrees);
// From the current opacity to 255, to 0, or to the given value.
Action fadeIn(double seconds);
Action fadeOut(double seconds);
Action fadeTo(double seconds, uint8_t opacity);
// A ProgressBar's percentage, from its current value.
Action progressTo(double seconds, float percentage);
// A Sprite's frames: frame i shows from i * delay; lasts frames * delay; the last frame stays.
Action animate(const Animation& animation);

// The wrapped action's progress goes through the curve.
Action eased(Action action, Ease ease);
inline Action easeExponentialOut(Action action) {
    return eased(std::move(action), Ease::exponentialOut());
}
inline Action easeIn(Action action, float rate) {
    return eased(std::move(action), Ease::in(rate));
}
inline Action easeBackIn(Action action) {
    return eased(std::move(action), Ease::backIn());
}
inline Action easeBackOut(Action action) {
    return eased(std::move(action), Ease::backOut());
}
inline Action easeBounceOut(Action action) {
    return eased(std::move(action), Ease::bounceOut());
}

// For actions defined elsewhere (sprites, progress bars): a definition built from a duration and a maker.
Action makeAction(double seconds, std::function<std::unique_ptr<ActionInstance>()> make);

// Base of time-based actions: update(t) gets progress 0..1 (exactly 1 when done).
class TweenInstance : public ActionInstance {
public:
    explicit TweenInstance(double seconds) : duration_(seconds) {}
    void start(Node& target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    bool setProgress(double t) override;

protected:
    virtual void onStart(Node& target) { (void)target; }
    virtual void update(double t) = 0;
    Node* target_ = nullptr;

private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

} // namespace engine
