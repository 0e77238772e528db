/*
 * Scrolls by moving one inner Layout, which holds the children, behind the clipped view. Its
 * position runs from minPosition() (top and right ends) up to 0 (bottom and left ends). Touches
 * pass through startDrag, drag and endDrag, and may leave a fling or a return animation behind.
 * The wheel and the scrollTo calls start animations too, and stepMotion advances whichever motion
 * is current. These paths all meet in moveTo, which places the container, wakes the scroll bar and
 * sends the events, while the jump calls set the position directly and send none.
 */
#include "engine/core/ScrollView.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// One timer key serves flings, animations and the fading of the scroll bar.
constexpr const char* kMotionKey = "scrollMotion";
// Rubber band: an overshoot x shows as (1 - 1 / (x * k / d + 1)) * d for a view dimension d, so
// pulling further gives less and never passes a whole view.
constexpr float kBandStiffness = 0.55f;
// Past an end, a fling dies this much faster, so it only runs a little way beyond.
constexpr float kEdgeTimeConstant = 0.03f;
constexpr float kScrollBarFadeSeconds = 0.2f;

// With a view of 400, a pull of 100 past the end shows as about 48.
float rubber(float overshoot, float dimension) {
    if (dimension <= 0) {
        return 0;
    }
    return (1 - 1 / (overshoot * kBandStiffness / dimension + 1)) * dimension;
}

// Solves the rubber formula for the overshoot, so about 48 shown in a view of 400 gives back 100.
// The cap keeps the divisor above zero when the content sits a whole view or more past its end.
float unrubber(float shown, float dimension) {
    if (dimension <= 0) {
        return 0;
    }
    shown = std::min(shown, dimension * 0.999f);
    return shown * dimension / (kBandStiffness * (dimension - shown));
}

// A value past [low, high] moved by the curve of its overshoot: the rubber band, or its inverse.
float pastEnds(float value, float low, float high, float dimension, float (*curve)(float, float)) {
    if (value < low) {
        return low - curve(low - value, dimension);
    }
    if (value > high) {
        return high + curve(value - high, dimension);
    }
    return value;
}

float bandAxis(float raw, float low, float high, float dimension) {
    return pastEnds(raw, low, high, dimension, rubber);
}

float unbandAxis(float shown, float low, float high, float dimension) {
    return pastEnds(shown, low, high, dimension, unrubber);
}

float length(Vec2 v) {
    return std::hypot(v.x, v.y);
}

Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

double now() {
    return Director::getInstance().getTotalTime();
}

// Visits nodes from back to front and lets later hits overwrite earlier ones, so the last one is
// on top: children with negative order, the node itself, its protected children, then the other
// children. The first loop stops at the first order of 0 or more, so it relies on the children
// being sorted.
void collectTopmostTouchable(Node* node, const Vec2& world, Widget*& topmost) {
    const auto& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        collectTopmostTouchable(children[index], world, topmost);
    }
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget != nullptr) {
        if (widget->isTouchable(world)) {
            topmost = widget;
        }
        for (Node* internal : widget->getProtectedChildren()) {
            collectTopmostTouchable(internal, world, topmost);
        }
    }
    for (; index < children.size(); ++index) {
        collectTopmostTouchable(children[index], world, topmost);
    }
}

} // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    setClippingEnabled(true);
    inner_ = Layout::create();
    // The base version is named because this class's addChild would put the container into itself.
    Layout::addChild(inner_, 0, INVALID_TAG);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container must stay: nearly every other method uses it without a null check.
    if (child == inner_) {
        return;
    }
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // A size may be set before init has made the container. Afterwards the container's own size is
    // applied again, so that it still covers a view that grew and its position fits the new range.
    if (inner_ != nullptr) {
        setInnerContainerSize(inner_->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    // Keep the distance from the top edge, so a fresh or top-scrolled list stays at its top.
    const float fromTop = view.height - (inner_->getPositionY() + old.height);
    // Never smaller than the view, so the top position cannot rise above 0. A 300 high view whose
    // container grows from 300 to 1000 goes from y 0 to y -700, which is still the top.
    const Size grown{std::max(size.width, view.width), std::max(size.height, view.height)};
    inner_->setContentSize(grown);
    inner_->setPosition(clamp({inner_->getPositionX(), view.height - grown.height - fromTop}));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

// The position is taken as given, even past an end.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    stopMotion();
    inner_->setPosition(position);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::jumpToTop() {
    stopMotion();
    inner_->setPositionY(getContentSize().height - inner_->getContentSize().height);
}

void ScrollView::jumpToBottom() {
    stopMotion();
    inner_->setPositionY(0);
}

// 0 is the top and 100 the bottom. With a lowest position of -700, 25 percent gives -525.
void ScrollView::jumpToPercentVertical(float percent) {
    stopMotion();
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    inner_->setPositionY(minPosition().y * (1 - p));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    animateTo(clamp({inner_->getPositionX(), minPosition().y}), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    animateTo(clamp({inner_->getPositionX(), 0}), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    animateTo(clamp({inner_->getPositionX(), minPosition().y * (1 - p)}), seconds, attenuated);
}

void ScrollView::scrollToItem(const Node* item, float seconds) {
    std::vector<Layout*> layouts;
    const Node* node = item != nullptr ? item->getParent() : nullptr;
    // Climbs from the item to the container, gathering the layouts between them from the innermost
    // out. Ending at null means the item is null or lies elsewhere.
    for (; node != nullptr && node != inner_; node = node->getParent()) {
        if (auto* layout = dynamic_cast<Layout*>(const_cast<Node*>(node))) {
            layouts.push_back(layout);
        }
    }
    if (node != inner_) {
        Log::warn("scrollview", "scrollToItem: the node is not in this list");
        return;
    }
    // Rows are placed by their box layouts; place them now, outermost first.
    inner_->doLayout();
    for (auto layout = layouts.rbegin(); layout != layouts.rend(); ++layout) {
        (*layout)->doLayout();
    }
    const Size itemSize = item->getContentSize();
    // Opposite corners are converted and then sorted, so a mirrored item still gives a box of
    // positive size.
    const Vec2 a = inner_->convertToNodeSpace(item->convertToWorldSpace({0, 0}));
    const Vec2 b = inner_->convertToNodeSpace(item->convertToWorldSpace({itemSize.width, itemSize.height}));
    const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};

    const Size view = getContentSize();
    Vec2 target = inner_->getPosition();
    // Moves as little as shows the item, and an item taller than the view shows its top. With the
    // container at -700, a row from 100 to 160 lies below the view, so the target is -100 and the
    // row's lower edge meets the view's.
    if (box.size.height > view.height || box.getMaxY() + target.y > view.height) {
        target.y = view.height - box.getMaxY();
    } else if (box.getMinY() + target.y < 0) {
        target.y = -box.getMinY();
    }
    if (box.size.width > view.width || box.getMinX() + target.x < 0) {
        target.x = -box.getMinX();
    } else if (box.getMaxX() + target.x > view.width) {
        target.x = view.width - box.getMaxX();
    }
    // The axis that does not scroll keeps its position.
    const Vec2 mask = axes();
    const Vec2 current = inner_->getPosition();
    animateTo(clamp(current + times(target - current, mask)), seconds, true);
}

void ScrollView::scrollByWheel(float notches) {
    if (!isTouchEnabled() || direction_ == Direction::None || !std::isfinite(notches)) {
        return;
    }
    // Turns in quick succession add up instead of restarting from where the content is now.
    const Vec2 base = motion_ == Motion::Animated ? animateTo_ : inner_->getPosition();
    // Positive notches go toward the top, or toward the left end of a horizontal list. A list that
    // scrolls both ways moves vertically.
    const Vec2 delta =
        direction_ == Direction::Horizontal ? Vec2{notches * WHEEL_STEP, 0} : Vec2{0, -notches * WHEEL_STEP};
    const Vec2 target = clamp(base + delta);
    if (target == inner_->getPosition()) {
        return;
    }
    animateTo(target, WHEEL_SECONDS, true);
}

Vec2 ScrollView::axes() const {
    switch (direction_) {
    case Direction::Vertical:
        return {0, 1};
    case Direction::Horizontal:
        return {1, 0};
    case Direction::Both:
        return {1, 1};
    case Direction::None:
        break;
    }
    return {0, 0};
}

// The lowest position of the container. A view 300 high over 1000 of content gives -700; content
// that fits gives 0, which leaves no room to scroll and keeps the bounds of clamp in order.
Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clamp(Vec2 position) const {
    const Vec2 low = minPosition();
    return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

// Turns the finger's unresisted position into the one shown; unband goes the other way.
Vec2 ScrollView::band(Vec2 raw) const {
    const Vec2 low = minPosition();
    const Size view = getContentSize();
    return {bandAxis(raw.x, low.x, 0, view.width), bandAxis(raw.y, low.y, 0, view.height)};
}

Vec2 ScrollView::unband(Vec2 shown) const {
    const Vec2 low = minPosition();
    const Size view = getContentSize();
    return {unbandAxis(shown.x, low.x, 0, view.width), unbandAxis(shown.y, low.y, 0, view.height)};
}

void ScrollView::moveTo(Vec2 position) {
    const Vec2 before = inner_->getPosition();
    if (position == before) {
        return;
    }
    inner_->setPosition(position);
    scrollBarTime_ = SCROLL_BAR_LINGER;
    keepStepping();
    notify(EventType::Scrolling);
    const Vec2 low = minPosition();
    // An end is reported on crossing it, not while resting there. With the top at -700, a move
    // from -690 to -710 reports it, and settling back to -700 does not report it again.
    if (position.y <= low.y && before.y > low.y) {
        notify(EventType::ScrollToTop);
    } else if (position.y >= 0 && before.y < 0) {
        notify(EventType::ScrollToBottom);
    }
    if (position.x >= 0 && before.x < 0) {
        notify(EventType::ScrollToLeft);
    } else if (position.x <= low.x && before.x > low.x) {
        notify(EventType::ScrollToRight);
    }
}

void ScrollView::animateTo(Vec2 target, float seconds, bool attenuated) {
    // Zero, negative and NaN durations all move at once. The motion is cleared before moveTo, so
    // one started by an event callback is not wiped out.
    if (!(seconds > 0)) {
        motion_ = Motion::None;
        moveTo(target);
        return;
    }
    motion_ = Motion::Animated;
    animateFrom_ = inner_->getPosition();
    animateTo_ = target;
    animateSeconds_ = seconds;
    animateElapsed_ = 0;
    animateAttenuated_ = attenuated;
    keepStepping();
}

void ScrollView::stopMotion() {
    motion_ = Motion::None;
    velocity_ = {};
}

void ScrollView::keepStepping() {
    // moveTo comes here on each change of position, so a running timer is kept instead of being
    // replaced.
    if (!isScheduled(kMotionKey)) {
        schedule([this](float dt) { stepMotion(dt); }, kMotionKey);
    }
}

void ScrollView::stepMotion(float dt) {
    scrollBarTime_ = std::max(0.0f, scrollBarTime_ - dt);
    if (motion_ == Motion::Fling) {
        stepFling(dt);
    } else if (motion_ == Motion::Animated) {
        animateElapsed_ += dt;
        const float t = std::min(1.0f, animateElapsed_ / animateSeconds_);
        // The attenuated curve starts fast and slows toward the end: half of the time covers 0.875
        // of the way.
        const float eased = animateAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
        // Cleared before the last moveTo, so an event callback can start the next motion. That
        // step uses the target itself, free of rounding.
        if (t >= 1) {
            motion_ = Motion::None;
        }
        moveTo(t >= 1 ? animateTo_ : animateFrom_ + (animateTo_ - animateFrom_) * eased);
    }
    // The timer outlives the motion until the scroll bar has faded.
    if (motion_ == Motion::None && scrollBarTime_ <= 0) {
        unschedule(kMotionKey);
    }
}

void ScrollView::stepFling(float dt) {
    Vec2 position = inner_->getPosition() + velocity_ * dt;
    const Vec2 low = minPosition();
    const Size view = getContentSize();
    // An exponential of dt, so the slowing does not depend on the frame rate: two half steps
    // multiply to one whole step. Past an end, a step of 1/60 s keeps about 0.57 of the speed.
    const float decay = std::exp(-dt / FLING_TIME_CONSTANT);
    const float edgeDecay = std::exp(-dt / kEdgeTimeConstant);
    const bool outsideX = position.x < low.x || position.x > 0;
    const bool outsideY = position.y < low.y || position.y > 0;
    if (bounce_) {
        velocity_.x *= outsideX ? edgeDecay : decay;
        velocity_.y *= outsideY ? edgeDecay : decay;
        // Never more than a quarter of the view past an end.
        const Vec2 limited = clamp(position);
        if (std::fabs(position.x - limited.x) > view.width / 4) {
            position.x = limited.x + std::copysign(view.width / 4, position.x - limited.x);
            velocity_.x = 0;
        }
        if (std::fabs(position.y - limited.y) > view.height / 4) {
            position.y = limited.y + std::copysign(view.height / 4, position.y - limited.y);
            velocity_.y = 0;
        }
    } else {
        const Vec2 limited = clamp(position);
        // Without bounce, an axis that hits its end loses its speed while the other keeps gliding.
        velocity_ = {limited.x == position.x ? velocity_.x * decay : 0,
                     limited.y == position.y ? velocity_.y * decay : 0};
        position = limited;
    }
    moveTo(position);
    if (length(velocity_) < STOP_SPEED) {
        stopMotion();
        // A fling that died past an end is brought back by an animation.
        const Vec2 current = inner_->getPosition();
        if (clamp(current) != current) {
            animateTo(clamp(current), BOUNCE_BACK_SECONDS, true);
        }
    }
}

Rect ScrollView::getScrollBarRect() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    if (!scrollBar_.enabled || scrollBarTime_ <= 0 || axes().y == 0 || inner.height <= view.height) {
        return {};
    }
    const float track = view.height - 2 * scrollBar_.offset.y;
    const Vec2 position = inner_->getPosition();
    const float overshoot = std::fabs(position.y - clamp(position).y);
    // The length is the visible share of the track, at least two bar widths. An overshoot shortens
    // it further, down to one width. A track of 300 with 1200 of content gives 75.
    const float barLength =
        std::max(scrollBar_.width, std::max(2 * scrollBar_.width, track * view.height / inner.height) - overshoot);
    const float range = -minPosition().y;
    const float fromTop = range > 0 ? std::clamp((position.y - minPosition().y) / range, 0.0f, 1.0f) : 0.0f;
    // At the top, fromTop is 0 and the bar sits at the upper end of the track.
    const float bottom = scrollBar_.offset.y + (1 - fromTop) * (track - barLength);
    return {view.width - scrollBar_.offset.x - scrollBar_.width / 2, bottom, scrollBar_.width, barLength};
}

void ScrollView::visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                              const Color4B& displayed) {
    // The content goes first, so the bar's command follows it.
    Layout::visitContent(context, world, dirty, displayed);
    const Rect bar = getScrollBarRect();
    if (bar.size.height <= 0) {
        return;
    }
    // Full until the last 0.2 s, then falling evenly. With 0.1 s left, an opacity of 200 under a
    // displayed alpha of 255 gives 100.
    const float fade = std::min(1.0f, scrollBarTime_ / kScrollBarFadeSeconds);
    DrawCommand& command = context.add(DrawKind::Quad, this);
    command.quad = bar;
    command.transform = world;
    command.color =
        Color4B(scrollBar_.color, static_cast<uint8_t>(std::lround(scrollBar_.opacity * fade * displayed.a / 255.0f)));
}

void ScrollView::notify(EventType type) {
    if (onEvent_) {
        // Called through a copy, since the callback may replace onEvent_ while it runs.
        const EventCallback callback = onEvent_;
        callback(this, type);
    }
}

bool ScrollView::startDrag(const Touch& touch) {
    const bool wasMoving = motion_ != Motion::None;
    stopMotion();
    touching_ = true;
    dragging_ = false;
    dragStart_ = touch.location;
    // Catching a list past its end starts from the pull that would show it there, so the first
    // move does not make it jump.
    rawPosition_ = unband(inner_->getPosition());
    samples_.clear();
    samples_.push_back({now(), rawPosition_});
    return wasMoving;
}

void ScrollView::drag(const Touch& touch, Widget* pressed) {
    if (!isTouchEnabled() || direction_ == Direction::None || !touching_) {
        return;
    }
    const Vec2 mask = axes();
    Vec2 delta;
    if (!dragging_) {
        // Measured along the scrolling axes alone, so a sideways move over a vertical list does
        // not start a drag.
        const Vec2 moved = times(touch.location - dragStart_, mask);
        const float along = length(moved);
        if (along <= DRAG_THRESHOLD) {
            return;
        }
        dragging_ = true;
        if (pressed != nullptr) {
            pressed->cancelPress();
        }
        // Only the part beyond the threshold, so the content starts from where it was.
        delta = moved * (1 - DRAG_THRESHOLD / along);
    } else {
        delta = times(touch.getDelta(), mask);
    }
    rawPosition_ = rawPosition_ + delta;
    const Vec2 shown = bounce_ ? band(rawPosition_) : clamp(rawPosition_);
    if (!bounce_) {
        // Held at an end, the content answers a turn of the finger at once.
        rawPosition_ = shown;
    }
    moveTo(shown);
    const double time = now();
    // Samples hold the raw position, so the release speed is the finger's and not the one slowed
    // by the rubber band.
    samples_.push_back({time, rawPosition_});
    // Old samples are dropped as the drag goes on, which bounds the list, but two are kept for
    // measuring a speed.
    while (samples_.size() > 2 && samples_.front().time < time - 2 * VELOCITY_WINDOW) {
        samples_.pop_front();
    }
}

Vec2 ScrollView::releaseVelocity() const {
    if (samples_.size() < 2) {
        return {};
    }
    const Sample& last = samples_.back();
    if (now() - last.time > VELOCITY_WINDOW) {
        // The finger rested before it lifted.
        return {};
    }
    const Sample* first = &samples_.front();
    // Averages from the oldest sample within the window before the last one. If only the last
    // sample qualifies, the span is 0 and there is no fling. Samples 30 units and 0.05 s apart
    // give 600 units a second, before the cap.
    for (const Sample& sample : samples_) {
        if (sample.time >= last.time - VELOCITY_WINDOW) {
            first = &sample;
            break;
        }
    }
    const double span = last.time - first->time;
    if (span <= 0) {
        return {};
    }
    Vec2 velocity = (last.position - first->position) * static_cast<float>(1 / span);
    const float speed = length(velocity);
    if (speed > MAX_FLING_SPEED) {
        // Scales both axes together, which keeps the direction.
        velocity = velocity * (MAX_FLING_SPEED / speed);
    }
    return velocity;
}

void ScrollView::endDrag() {
    const bool wasDragging = dragging_;
    touching_ = false;
    dragging_ = false;
    const Vec2 current = inner_->getPosition();
    // Returning from past an end comes before any fling, and also happens when the finger only
    // caught the list without dragging it.
    if (clamp(current) != current) {
        animateTo(clamp(current), BOUNCE_BACK_SECONDS, true);
    } else if (wasDragging && inertia_) {
        const Vec2 velocity = releaseVelocity();
        if (length(velocity) >= MIN_FLING_SPEED) {
            motion_ = Motion::Fling;
            velocity_ = velocity;
            keepStepping();
        }
    }
    // Cleared last, because releaseVelocity reads them.
    samples_.clear();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    switch (type) {
    case TouchEventType::Began:
        if (startDrag(touch) && sender != nullptr) {
            // The touch stopped a moving list: it is not a tap on the row under it.
            sender->cancelPress();
        }
        break;
    case TouchEventType::Moved:
        drag(touch, sender);
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        endDrag();
        break;
    }
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    if (!isTouchable(touch.location)) {
        return false;
    }
    startDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    // The touch is the list's own, so there is no pressed widget to cancel.
    drag(touch, nullptr);
}

void ScrollView::onTouchEnded(const Touch&) {
    endDrag();
}

void ScrollView::onTouchCancelled(const Touch&) {
    endDrag();
}

ScrollView* ScrollView::findUnder(Node* root, const Vec2& world) {
    if (root == nullptr) {
        return nullptr;
    }
    Widget* topmost = nullptr;
    collectTopmostTouchable(root, world, topmost);
    // Starts from the topmost widget, so one that covers a list without belonging to it hides the
    // list. Of nested lists, the innermost is found.
    for (Node* node = topmost; node != nullptr; node = node->getParent()) {
        if (auto* list = dynamic_cast<ScrollView*>(node)) {
            return list;
        }
    }
    return nullptr;
}

// True means a list was found under the point, even if it is at its end and does not move.
bool ScrollView::scrollListAt(const Vec2& world, float notches) {
    ScrollView* list = findUnder(Director::getInstance().getRunningScene(), world);
    if (list == nullptr) {
        return false;
    }
    list->scrollByWheel(notches);
    return true;
}

std::string ScrollView::describe() const {
    return "ScrollView " + Layout::describe();
}

} // namespace engine
