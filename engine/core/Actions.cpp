/*
 * Builds actions and the instances that run them. A factory stores a length and a maker function
 * in a MadeDefinition, and the maker creates a fresh instance for a run, so one Action can serve
 * many nodes. Timed changes derive from TweenInstance, which turns elapsed time into progress for
 * update; sequences, parallels, repeats and eases drive inner instances. start must come before
 * step, because it sets the target. The unused time that step returns lets one action follow
 * another within the same tick.
 */
#include "engine/core/Actions.h"

#include "engine/core/Node.h"
#include "engine/core/TimeTolerance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// A repeat of very short passes must still end its step.
constexpr int kMaxPassesPerStep = 10000;

// Lets one class serve the factories below. make_ outlives the factory call, so its captures must
// be values, not references to the factory's parameters.
class MadeDefinition : public ActionDefinition {
public:
    MadeDefinition(double seconds, std::function<std::unique_ptr<ActionInstance>()> make)
        : seconds_(seconds), make_(std::move(make)) {}
    double duration() const override { return seconds_; }
    std::unique_ptr<ActionInstance> instantiate() const override { return make_(); }

private:
    double seconds_;
    std::function<std::unique_ptr<ActionInstance>()> make_;
};

// Negative, NaN and infinite lengths all become 0, which makes a tween jump to its end in its
// first step.
double nonNegative(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

class InstantInstance : public ActionInstance {
public:
    explicit InstantInstance(std::function<void(Node&)> run) : run_(std::move(run)) {}
    void start(Node& target) override { target_ = &target; }
    double step(double dt) override {
        if (!done_) {
            // Set before the call, so a callback that leads back into this step cannot run the
            // function twice.
            done_ = true;
            run_(*target_);
        }
        // An instant uses no time, so the whole dt goes on to the next action of a sequence.
        return dt;
    }
    bool isDone() const override { return done_; }

private:
    std::function<void(Node&)> run_;
    Node* target_ = nullptr;
    bool done_ = false;
};

Action instant(std::function<void(Node&)> run) {
    return makeAction(0, [run = std::move(run)] { return std::make_unique<InstantInstance>(run); });
}

// Uses only the tween's clock: it changes nothing on the node but holds up a sequence for its
// length.
class DelayInstance : public TweenInstance {
public:
    using TweenInstance::TweenInstance;

protected:
    void update(double) override {}
};

// Runs its steps one after another and hands the unused time on. With a delay of 0.3 followed by a
// move of 0.5, a dt of 0.4 ends the delay with 0.1 left, and the move starts in the same call with
// 0.1 elapsed.
class SequenceInstance : public ActionInstance {
public:
    explicit SequenceInstance(std::vector<Action> actions) : actions_(std::move(actions)) {}
    void start(Node& target) override { target_ = &target; }
    double step(double dt) override {
        double left = dt;
        while (index_ < actions_.size()) {
            if (!current_) {
                // Made only when its turn comes, so its start values are the ones the previous
                // step left on the node. withoutEmpty has already dropped empty actions, whose
                // instantiate would give null here.
                current_ = actions_[index_].instantiate();
                current_->start(*target_);
            }
            left = current_->step(left);
            if (!current_->isDone()) {
                return 0;
            }
            current_.reset();
            ++index_;
        }
        done_ = true;
        return left;
    }
    // With no steps it is done before the first call, so a parallel holding it skips it.
    bool isDone() const override { return done_ || actions_.empty(); }

private:
    std::vector<Action> actions_;
    std::unique_ptr<ActionInstance> current_;
    size_t index_ = 0;
    Node* target_ = nullptr;
    bool done_ = false;
};

// Runs its parts side by side. They are started together, so they read their start values from the
// node before any of them has stepped.
class ParallelInstance : public ActionInstance {
public:
    explicit ParallelInstance(const std::vector<Action>& actions) {
        for (const Action& action : actions) {
            instances_.push_back(action.instantiate());
        }
    }
    void start(Node& target) override {
        for (auto& instance : instances_) {
            instance->start(target);
        }
    }
    double step(double dt) override {
        double left = dt;
        bool allDone = true;
        for (auto& instance : instances_) {
            if (instance->isDone()) {
                continue;
            }
            const double instanceLeft = instance->step(dt);
            if (instance->isDone()) {
                // The part that ends last decides what is left: for a dt of 0.5, parts of 0.2 and
                // 0.4 leave 0.3 and 0.1, and 0.1 is returned. Parts that ended in earlier steps
                // are skipped and do not count.
                left = std::min(left, instanceLeft);
            } else {
                allDone = false;
            }
        }
        done_ = allDone;
        return allDone ? left : 0;
    }
    bool isDone() const override { return done_ || instances_.empty(); }

private:
    std::vector<std::unique_ptr<ActionInstance>> instances_;
    bool done_ = false;
};

// Runs a fresh instance of the action for each pass, so a relative move starts again from where
// the last pass ended. With passes of 0.3 and a dt of 0.4, the first pass ends and the second
// starts at once with 0.1.
class RepeatInstance : public ActionInstance {
public:
    RepeatInstance(Action action, unsigned times) : action_(std::move(action)), times_(times) {}
    void start(Node& target) override { target_ = &target; }
    double step(double dt) override {
        double left = dt;
        // With times_ at 0 the loop is not entered, nothing is instantiated and the whole dt is
        // returned. If the cap ends the loop first, the time still left is dropped and the next
        // step carries on with the following pass.
        for (int pass = 0; pass < kMaxPassesPerStep && !isDone(); ++pass) {
            if (!current_) {
                current_ = action_.instantiate();
                current_->start(*target_);
            }
            left = current_->step(left);
            if (!current_->isDone()) {
                return 0;
            }
            current_.reset();
            ++passes_;
            // A pass that takes no time runs once per step, so a forever of instants cannot spin. Any
            // other next pass starts now, with what is left (maybe nothing), so its leading instants
            // run in this step as they would in a sequence.
            if (action_.getDuration() <= 0) {
                return isDone() ? left : 0;
            }
        }
        return isDone() ? left : 0;
    }
    // kForever is tested first, so passes_ may wrap round without ending an endless repeat.
    bool isDone() const override { return times_ != kForever && passes_ >= times_; }

    static constexpr unsigned kForever = ~0u;

private:
    Action action_;
    unsigned times_;
    unsigned passes_ = 0;
    std::unique_ptr<ActionInstance> current_;
    Node* target_ = nullptr;
};

class MoveInstance : public TweenInstance {
public:
    MoveInstance(double seconds, Vec2 value, bool relative)
        : TweenInstance(seconds), value_(value), relative_(relative) {}

protected:
    void onStart(Node& target) override {
        from_ = target.getPosition();
        // Both kinds of move become a start and an offset: moving to x = 10 from x = 4 gives a
        // delta of 6, so update(0.5) puts the node at 7.
        delta_ = relative_ ? value_ : value_ - from_;
    }
    void update(double t) override {
        // Computed from the start point rather than the current one, so rounding does not build up
        // over the steps, and a position set by other code during the move is overwritten. A t
        // above 1 goes past the end.
        target_->setPosition(
            Vec2{static_cast<float>(from_.x + delta_.x * t), static_cast<float>(from_.y + delta_.y * t)});
    }

private:
    Vec2 value_;
    bool relative_;
    Vec2 from_;
    Vec2 delta_;
};

// Moves along a cubic curve. The control points and the end are absolute positions; only the start
// is read from the node.
class BezierInstance : public TweenInstance {
public:
    BezierInstance(double seconds, Vec2 c1, Vec2 c2, Vec2 end) : TweenInstance(seconds), c1_(c1), c2_(c2), end_(end) {}

protected:
    void onStart(Node& target) override { from_ = target.getPosition(); }
    void update(double t) override {
        const double u = 1 - t;
        // The four weights add up to 1. At t = 0 only w0 is left and at t = 1 only w3, so the
        // curve begins at from_ and ends at end_; at 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        target_->setPosition(Vec2{static_cast<float>(w0 * from_.x + w1 * c1_.x + w2 * c2_.x + w3 * end_.x),
                                  static_cast<float>(w0 * from_.y + w1 * c1_.y + w2 * c2_.y + w3 * end_.y)});
    }

private:
    Vec2 c1_, c2_, end_, from_;
};

class ScaleInstance : public TweenInstance {
public:
    ScaleInstance(double seconds, float scaleX, float scaleY) : TweenInstance(seconds), toX_(scaleX), toY_(scaleY) {}

protected:
    void onStart(Node& target) override {
        fromX_ = target.getScaleX();
        fromY_ = target.getScaleY();
    }
    void update(double t) override {
        target_->setScaleX(static_cast<float>(fromX_ + (toX_ - fromX_) * t));
        target_->setScaleY(static_cast<float>(fromY_ + (toY_ - fromY_) * t));
    }

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateInstance : public TweenInstance {
public:
    RotateInstance(double seconds, float degrees) : TweenInstance(seconds), degrees_(degrees) {}

protected:
    void onStart(Node& target) override { from_ = target.getRotation(); }
    // The angle is not wrapped here: turning by 20 from 350 passes 370 to the node at the end.
    void update(double t) override { target_->setRotation(static_cast<float>(from_ + degrees_ * t)); }

private:
    float degrees_, from_ = 0;
};

class FadeInstance : public TweenInstance {
public:
    FadeInstance(double seconds, uint8_t to) : TweenInstance(seconds), to_(to) {}

protected:
    void onStart(Node& target) override { from_ = target.getOpacity(); }
    void update(double t) override {
        const double value = from_ + (static_cast<double>(to_) - from_) * t;
        // An ease that overshoots can leave the byte range: fading from 0 to 255 at t = 1.2 gives
        // 306, which a bare cast would turn into 50.
        target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
    }

private:
    uint8_t to_;
    uint8_t from_ = 255;
};

// Keeps its own clock over the inner action's length and feeds the inner one eased progress
// instead of plain time. Its own done_ says when it has ended, since a tween driven by setProgress
// does not mark itself done.
class EasedInstance : public ActionInstance {
public:
    EasedInstance(Action inner, Ease ease) : duration_(nonNegative(inner.getDuration())), ease_(ease) {
        inner_ = inner.instantiate();
    }
    void start(Node& target) override { inner_->start(target); }
    double step(double dt) override {
        if (done_) {
            return dt;
        }
        elapsed_ += dt;
        done_ = elapsed_ >= duration_ - kTimeTolerance;
        const double t = done_ ? 1.0 : elapsed_ / duration_;
        drive(ease_.apply(t));
        // The time left comes from the clock and not from the ease, so the curve does not affect
        // when the next action begins.
        return done_ ? std::max(0.0, elapsed_ - duration_) : 0;
    }
    bool isDone() const override { return done_; }
    // Lets eases nest: the outer one's progress is eased again here, and this instance's clock is
    // not used. The result is false when the inner action can only move forward, and the outer
    // ease then falls back to step.
    bool setProgress(double t) override { return inner_->setProgress(ease_.apply(t)); }

private:
    // Tweens take the eased progress directly; anything else is driven forward in time.
    void drive(double progress) {
        if (inner_->setProgress(progress)) {
            return;
        }
        // Turns progress into a point in the inner action's time. With a length of 2, a progress
        // of 0.25 means 0.5 seconds; if 0.2 were already driven, the inner action is stepped by
        // 0.3.
        const double target = done_ ? duration_ : std::clamp(progress, 0.0, 1.0) * duration_;
        // Time cannot run backwards, so nothing is stepped while the ease dips below the point
        // already reached. At the end an inner action that is not done gets one more step, even of
        // zero seconds, so that instants at its tail can run.
        if (target > driven_ || (done_ && !inner_->isDone())) {
            inner_->step(std::max(0.0, target - driven_));
            driven_ = target;
        }
    }

    std::unique_ptr<ActionInstance> inner_;
    double duration_;
    Ease ease_;
    double elapsed_ = 0;
    double driven_ = 0;
    bool done_ = false;
};

double longest(const std::vector<Action>& actions) {
    double seconds = 0;
    for (const Action& action : actions) {
        seconds = std::max(seconds, action.getDuration());
    }
    return seconds;
}

// One endless step makes the sum infinite, and longest gives the same result for a parallel.
double total(const std::vector<Action>& actions) {
    double seconds = 0;
    for (const Action& action : actions) {
        seconds += action.getDuration();
    }
    return seconds;
}

// An empty Action instantiates to null, which the sequence and parallel instances would
// dereference.
std::vector<Action> withoutEmpty(std::vector<Action> actions) {
    actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Action& a) { return a.empty(); }),
                  actions.end());
    return actions;
}

} // namespace

void TweenInstance::start(Node& target) {
    // Set before onStart, so the subclass and its later update calls can rely on target_.
    target_ = &target;
    onStart(target);
}

double TweenInstance::step(double dt) {
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    // The tolerance lets a sum of dt that rounding leaves just short of the end still finish in
    // this tick. A zero length also ends here, which keeps the division below from dividing by
    // zero.
    if (elapsed_ >= duration_ - kTimeTolerance) {
        done_ = true;
        // The end value is applied with exactly 1, however far the clock ran over. With a length
        // of 1, 0.9 elapsed and a dt of 0.25, about 0.15 is returned.
        update(1.0);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0;
}

// Leaves elapsed_ and done_ alone; the caller keeps the time and decides when the action has
// ended.
bool TweenInstance::setProgress(double t) {
    update(t);
    return true;
}

// make must return a new instance on each call, because an instance holds the state of one run.
Action makeAction(double seconds, std::function<std::unique_ptr<ActionInstance>()> make) {
    return Action(std::make_shared<MadeDefinition>(seconds, std::move(make)));
}

Action delay(double seconds) {
    const double d = nonNegative(seconds);
    return makeAction(d, [d] { return std::make_unique<DelayInstance>(d); });
}

Action call(std::function<void()> function) {
    return instant([function = std::move(function)](Node&) {
        // Calling an empty std::function throws, so an action made without a function simply does
        // nothing.
        if (function) {
            function();
        }
    });
}

Action show() {
    return instant([](Node& node) { node.setVisible(true); });
}

Action hide() {
    return instant([](Node& node) { node.setVisible(false); });
}

// Instances hold the node by plain pointer, so this relies on ActionManager::update keeping the
// node alive until the step returns.
Action removeSelf() {
    return instant([](Node& node) { node.removeFromParentAndCleanup(true); });
}

Action place(Vec2 position) {
    return instant([position](Node& node) { node.setPosition(position); });
}

Action sequence(std::vector<Action> actions) {
    // Filtered before the length is computed and captured, so the definition and its instances
    // work from the same list.
    std::vector<Action> steps = withoutEmpty(std::move(actions));
    const double seconds = total(steps);
    return makeAction(seconds, [steps] { return std::make_unique<SequenceInstance>(steps); });
}

Action sequence(std::initializer_list<Action> actions) {
    return sequence(std::vector<Action>(actions));
}

Action parallel(std::vector<Action> actions) {
    std::vector<Action> parts = withoutEmpty(std::move(actions));
    const double seconds = longest(parts);
    return makeAction(seconds, [parts] { return std::make_unique<ParallelInstance>(parts); });
}

Action parallel(std::initializer_list<Action> actions) {
    return parallel(std::vector<Action>(actions));
}

Action repeatForever(Action action) {
    if (action.empty()) {
        return {};
    }
    // The infinite length carries over to a sequence or parallel that contains this action.
    return makeAction(std::numeric_limits<double>::infinity(),
                      [action] { return std::make_unique<RepeatInstance>(action, RepeatInstance::kForever); });
}

Action repeat(Action action, unsigned times) {
    if (action.empty()) {
        return {};
    }
    // A 0.5 second action repeated 4 times reports 2 seconds, which an enclosing parallel or ease
    // uses as its length.
    return makeAction(action.getDuration() * times,
                      [action, times] { return std::make_unique<RepeatInstance>(action, times); });
}

Action moveTo(double seconds, Vec2 position) {
    const double d = nonNegative(seconds);
    return makeAction(d, [d, position] { return std::make_unique<MoveInstance>(d, position, false); });
}

// Shares MoveInstance with moveTo; the flag makes the vector an offset from wherever the node is
// when the action starts.
Action moveBy(double seconds, Vec2 delta) {
    const double d = nonNegative(seconds);
    return makeAction(d, [d, delta] { return std::make_unique<MoveInstance>(d, delta, true); });
}

Action bezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end) {
    const double d = nonNegative(seconds);
    return makeAction(d, [=] { return std::make_unique<BezierInstance>(d, control1, control2, end); });
}

Action scaleTo(double seconds, float scale) {
    return scaleTo(seconds, scale, scale);
}

Action scaleTo(double seconds, float scaleX, float scaleY) {
    const double d = nonNegative(seconds);
    return makeAction(d, [=] { return std::make_unique<ScaleInstance>(d, scaleX, scaleY); });
}

Action rotateBy(double seconds, float degrees) {
    const double d = nonNegative(seconds);
    return makeAction(d, [=] { return std::make_unique<RotateInstance>(d, degrees); });
}

// Fades from the opacity the node has at the start, not from 0, so a node already at 255 shows no
// change.
Action fadeIn(double seconds) {
    return fadeTo(seconds, 255);
}

Action fadeOut(double seconds) {
    return fadeTo(seconds, 0);
}

Action fadeTo(double seconds, uint8_t opacity) {
    const double d = nonNegative(seconds);
    return makeAction(d, [=] { return std::make_unique<FadeInstance>(d, opacity); });
}

Action eased(Action action, Ease ease) {
    if (action.empty()) {
        return {};
    }
    // The length stays that of the inner action; only the pace within it changes.
    const double d = nonNegative(action.getDuration());
    return makeAction(d, [action, ease] { return std::make_unique<EasedInstance>(action, ease); });
}

} // namespace engine
