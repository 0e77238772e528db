/*
 * Scrolls and zooms a container node by writing its position and scale. Touches arrive through a
 * listener, are kept in touches_ and end up in drag() or pinch(), which move the container through
 * setContentOffset(). Lifting the finger after a drag schedules deaccelerateScrolling(), which
 * repeats the last step in shrinking form frame by frame and then hands over to
 * relocateContainer(). The offset limits are worked out afresh from size, scale and anchor at each
 * call, while the insets are cached and need updateInsets() after a change of these.
 */
#include "engine/core/ContainerScrollView.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Marks the offset animation so that a new one can stop the one before it; two at once would both
// write the container's position.
constexpr int kAnimationTag = 0x5c011;

float distanceBetween(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

ContainerScrollView* ContainerScrollView::create() {
    return createAutoreleased<ContainerScrollView>();
}

ContainerScrollView* ContainerScrollView::create(const Size& viewSize, Node* container) {
    return createWithViewSize<ContainerScrollView>(viewSize, container);
}

bool ContainerScrollView::init() {
    return initWithViewSize({200, 200}, nullptr);
}

bool ContainerScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // A null argument gets an empty node, and setContainer() ignores null, so after this the other
    // methods can use container_ without a check.
    setContainer(container != nullptr ? container : Node::create());
    setViewSize(viewSize);
    if (listener_ == nullptr) {
        registerTouchListener();
    }
    touches_.reserve(15);
    return true;
}

void ContainerScrollView::registerTouchListener() {
    listener_ = addTouchListener(forwardTouchesTo(*this, true));
}

void ContainerScrollView::onEnter() {
    // A clean-up took the listener with it; a view added again must still scroll.
    if (listener_ == nullptr) {
        registerTouchListener();
    }
    Node::onEnter();
    updateInsets();
}

void ContainerScrollView::cleanup() {
    Node::cleanup();
    // The dispatcher has just destroyed the listener, and the touches in progress will never end here.
    listener_ = nullptr;
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
}

void ContainerScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    setContentSize(size);
    updateInsets();
}

void ContainerScrollView::setContainer(Node* container) {
    if (container == nullptr || container == container_) {
        return;
    }
    if (container_ != nullptr) {
        removeChild(container_, true);
    }
    container_ = container;
    addChild(container_, 0);
    updateInsets();
}

Vec2 ContainerScrollView::maxContainerOffset() const {
    const Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2{} : container_->getAnchorPoint();
    const float width = container_->getContentSize().width * container_->getScaleX();
    const float height = container_->getContentSize().height * container_->getScaleY();
    return {anchor.x * width, anchor.y * height};
}

// The position at which the container's right and top edges lie on the view's. With anchor 0, a
// view 200 wide and content 500 wide, x runs from -300 here to 0 at the maximum. Content narrower
// than the view turns the order round: at 100 wide the minimum is 100, above the maximum of 0.
Vec2 ContainerScrollView::minContainerOffset() const {
    const Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2{} : container_->getAnchorPoint();
    const float width = container_->getContentSize().width * container_->getScaleX();
    const float height = container_->getContentSize().height * container_->getScaleY();
    return {viewSize_.width - (1 - anchor.x) * width, viewSize_.height - (1 - anchor.y) * height};
}

void ContainerScrollView::updateInsets() {
    if (container_ == nullptr) {
        return;
    }
    const Vec2 margin{viewSize_.width * INSET_RATIO, viewSize_.height * INSET_RATIO};
    maxInset_ = maxContainerOffset() + margin;
    minInset_ = minContainerOffset() - margin;
}

void ContainerScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        // An animated offset is taken as given, without the clamp below; relocateContainer()
        // passes a target it has already limited.
        container_->stopActionsByTag(kAnimationTag);
        container_->runAction(moveTo(BOUNCE_SECONDS, offset), kAnimationTag);
        return;
    }
    if (!bounceable_) {
        const Vec2 low = minContainerOffset();
        const Vec2 high = maxContainerOffset();
        // std::clamp needs its lower bound not to exceed the upper one, which fails for content
        // smaller than the view. Taking the smaller of the two pins such content to the maximum:
        // low 100 and high 0 give 0.
        offset = {std::clamp(offset.x, std::min(low.x, high.x), high.x),
                  std::clamp(offset.y, std::min(low.y, high.y), high.y)};
    }
    container_->setPosition(offset);
}

Vec2 ContainerScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ContainerScrollView::setZoomScale(float scale) {
    // With both limits at their default of 1 every request becomes 1, so pinch zoom needs
    // setMinScale() or setMaxScale() to widen the range first.
    scale = std::clamp(scale, minScale_, maxScale_);
    if (container_->getScaleX() == scale && container_->getScaleY() == scale) {
        return;
    }
    const Vec2 focus =
        touchLength_ == 0 ? convertToWorldSpace({viewSize_.width / 2, viewSize_.height / 2}) : touchPoint_;
    // Remember which container point lies under the focus, scale, see where that point went, and
    // shift the container back by the difference. In an unscaled view with the container at 0 and
    // the focus at 100, going from scale 1 to 2 takes the point to 200, so the position moves by
    // -100.
    const Vec2 focusInContainer = container_->convertToNodeSpace(focus);
    container_->setScale(scale);
    const Vec2 moved = container_->convertToWorldSpace(focusInContainer);
    updateInsets();
    setContentOffset(container_->getPosition() + (focus - moved));
}

float ContainerScrollView::getZoomScale() const {
    return container_->getScale();
}

// Limits just the axes the direction allows. For content smaller than the view, where low lies
// above high, the outer call decides: x ends at low and y at high.
void ContainerScrollView::relocateContainer(bool animated) {
    const Vec2 old = container_->getPosition();
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    Vec2 target = old;
    if (direction_ == Direction::Both || direction_ == Direction::Horizontal) {
        target.x = std::max(std::min(old.x, high.x), low.x);
    }
    if (direction_ == Direction::Both || direction_ == Direction::Vertical) {
        target.y = std::min(std::max(old.y, low.y), high.y);
    }
    if (target != old) {
        setContentOffset(target, animated);
    }
}

float ContainerScrollView::toInches(float distance) const {
    const GLView* view = Director::getInstance().getOpenGLView();
    if (view == nullptr) {
        return distance / 160.0f;
    }
    // Design units times the mean view scale give pixels, and pixels over dpi give inches. At
    // scale 1 and 160 dpi, 7 units are exactly MOVE_INCH.
    return distance * (view->getScaleX() + view->getScaleY()) / 2 / view->getDpi();
}

Rect ContainerScrollView::viewRectInWorld() const {
    return getNodeToWorldTransform().apply(Rect{0, 0, viewSize_.width, viewSize_.height});
}

bool ContainerScrollView::clipsOutHitTest(const Vec2& world) const {
    return clipping_ && !viewRectInWorld().containsPoint(world);
}

bool ContainerScrollView::hasTouch(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& touch) { return touch.id == id; });
}

void ContainerScrollView::removeTouch(int id) {
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [id](const Touch& touch) { return touch.id == id; }),
        touches_.end());
}

bool ContainerScrollView::onTouchBegan(const Touch& touch) {
    // A third finger is refused, and so is a second one once the first has begun to drag, so a
    // moving drag cannot turn into a pinch.
    if (!isVisibleInTree() || !isRunning() || touches_.size() >= 2 || touchMoved_ ||
        !viewRectInWorld().containsPoint(touch.location) || !isInsideClippingAncestors(touch.location)) {
        return false;
    }
    touches_.push_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertToNodeSpace(touch.location);
        touchMoved_ = false;
        // This also stops running momentum: deaccelerateScrolling() unschedules itself when it
        // finds the flag set.
        dragging_ = true;
        scrollDistance_ = {};
        touchLength_ = 0;
    } else {
        // While pinching, the centre is in world space but the finger distance is in the
        // container's space; setZoomScale() and pinch() rely on this.
        touchPoint_ = (touches_[0].location + touches_[1].location) / 2;
        touchLength_ = distanceBetween(container_->convertToNodeSpace(touches_[0].location),
                                       container_->convertToNodeSpace(touches_[1].location));
        dragging_ = false;
    }
    return true;
}

void ContainerScrollView::onTouchMoved(const Touch& touch) {
    if (!isVisibleInTree() || !hasTouch(touch.id)) {
        return;
    }
    for (Touch& kept : touches_) {
        if (kept.id == touch.id) {
            kept = touch;
        }
    }
    // After a pinch dragging_ stays false, so the finger left on the screen moves nothing on its
    // own.
    if (touches_.size() == 1 && dragging_) {
        drag(touch);
    } else if (touches_.size() == 2 && !dragging_) {
        pinch();
    }
}

void ContainerScrollView::drag(const Touch& touch) {
    const Vec2 point = convertToNodeSpace(touch.location);
    const Vec2 step = point - touchPoint_;
    const float distance = direction_ == Direction::Vertical     ? step.y
                           : direction_ == Direction::Horizontal ? step.x
                                                                 : std::hypot(step.x, step.y);
    // Below the threshold touchPoint_ stays put, so small steps add up. At scale 1 and 160 dpi,
    // two steps of 4 units make 8 and pass the 7 needed; that event moves nothing but resets
    // touchPoint_, and the next step moves the container without a jump.
    if (!touchMoved_ && std::fabs(toInches(distance)) < MOVE_INCH) {
        return;
    }
    Vec2 move = touchMoved_ ? dragMove(step) : Vec2{};
    touchPoint_ = point;
    touchMoved_ = true;
    if (direction_ == Direction::Vertical) {
        move.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        move.y = 0;
    }
    // The last step becomes the starting speed of the momentum.
    scrollDistance_ = move;
    setContentOffset(container_->getPosition() + move);
}

void ContainerScrollView::pinch() {
    // Two fingers that came down on one point give no scale to compare against.
    if (!(touchLength_ > 0)) {
        return;
    }
    const float length = distanceBetween(container_->convertToNodeSpace(touches_[0].location),
                                         container_->convertToNodeSpace(touches_[1].location));
    // The current length shrinks as the container's scale grows, so touchLength_ can stay as it
    // was at the start. Fingers going from 100 to 150 apart give 1 * 150 / 100 = 1.5; at 180 the
    // container sees 120, and 1.5 * 120 / 100 = 1.8.
    setZoomScale(getZoomScale() * length / touchLength_);
}

void ContainerScrollView::onTouchEnded(const Touch& touch) {
    if (!isVisibleInTree() || !hasTouch(touch.id)) {
        return;
    }
    // Both tests count the finger being lifted, so they must come before removeTouch().
    const bool dragEnds = touches_.size() == 1 && touchMoved_;
    const bool pinchEnds = touches_.size() == 2 && !dragging_ && momentumAfterPinch();
    if (dragEnds || pinchEnds) {
        scheduleMomentum();
    }
    removeTouch(touch.id);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

// Unlike a lifted finger, a cancelled one starts no momentum.
void ContainerScrollView::onTouchCancelled(const Touch& touch) {
    removeTouch(touch.id);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ContainerScrollView::scheduleMomentum() {
    // The content may have grown or shrunk since the limits were last worked out.
    updateInsets();
    schedule([this](float dt) { deaccelerateScrolling(dt); }, MOMENTUM_KEY);
}

void ContainerScrollView::deaccelerateScrolling(float) {
    if (dragging_) {
        unschedule(MOMENTUM_KEY);
        return;
    }
    container_->setPosition(container_->getPosition() + scrollDistance_);
    const bool bouncing = bounceable_ && elasticMomentum();
    // The insets let momentum overshoot by a fifth of the view: with limits of -300 and 0 in a
    // view 200 wide it runs on to -340 or 40 before it is moved back.
    const Vec2 high = bouncing ? maxInset_ : maxContainerOffset();
    const Vec2 low = bouncing ? minInset_ : minContainerOffset();
    const Vec2 position = container_->getPosition();
    scrollDistance_ = scrollDistance_ * DECELERATION;
    // The position is already set; going through setContentOffset() adds the clamp for a view that
    // does not bounce.
    setContentOffset(position);
    // The speed must be small on both axes, while reaching a limit on either one is enough. A step
    // of 10 points falls to 1 after 45 frames at 0.95 a frame.
    if ((std::fabs(scrollDistance_.x) <= STOP_DISTANCE && std::fabs(scrollDistance_.y) <= STOP_DISTANCE) ||
        position.y >= high.y || position.y <= low.y || position.x >= high.x || position.x <= low.x) {
        unschedule(MOMENTUM_KEY);
        relocateContainer(elasticMomentum());
    }
}

void ContainerScrollView::visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                                       const Color4B& displayed) {
    if (!clipping_) {
        Node::visitContent(context, world, dirty, displayed);
        return;
    }
    // Held in a named local so that the clip lasts through the call below.
    const ScopedClip clip(context, world.apply(Rect{0, 0, viewSize_.width, viewSize_.height}));
    Node::visitContent(context, world, dirty, displayed);
}

std::string ContainerScrollView::describe() const {
    return describeAs("ContainerScrollView");
}

std::string ContainerScrollView::describeAs(const std::string& kind) const {
    return kind + " " + Node::describe();
}

} // namespace engine
