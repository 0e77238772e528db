#include "ui/SmartScrollView.h"

#include <cmath>
#include <new>

namespace {

constexpr int kReservedTouches = 15;

float distanceBetween(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

SmartScrollView* SmartScrollView::create() {
    return engine::createAutoreleased<SmartScrollView>();
}

SmartScrollView* SmartScrollView::create(const engine::Size& viewSize, engine::Node* container) {
    auto* view = new (std::nothrow) SmartScrollView();
    if (view != nullptr && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool SmartScrollView::init() {
    return initWithViewSize({200, 200}, nullptr);
}

bool SmartScrollView::initWithViewSize(const engine::Size& viewSize, engine::Node* container) {
    if (container == nullptr) {
        container = engine::Node::create();
        container->setIgnoreAnchorPointForPosition(false);
        container->setAnchorPoint({0, 0});
    }
    if (!ContainerScrollView::initWithViewSize(viewSize, container)) {
        return false;
    }
    touches_.reserve(kReservedTouches);
    setBounceable(true);
    setClippingToBounds(true);
    setDirection(Direction::Both);
    container_->setPosition(0, 0);
    touchLength_ = 0;
    elastic_ = true;
    setMinScale(MIN_ZOOM);
    setMaxScale(MAX_ZOOM);
    updateInsets();
    return true;
}

engine::Vec2 SmartScrollView::maxContainerOffset() const {
    const engine::Size& size = container_->getContentSize();
    const float width = size.width * container_->getScaleX();
    const float height = size.height * container_->getScaleY();
    return {(width - size.width) / 2, (height - size.height) / 2};
}

engine::Vec2 SmartScrollView::minContainerOffset() const {
    const engine::Size& size = container_->getContentSize();
    const float width = size.width * container_->getScaleX();
    const float height = size.height * container_->getScaleY();
    return {viewSize_.width - width + (width - size.width) / 2, viewSize_.height - height + (height - size.height) / 2};
}

void SmartScrollView::onTouchMoved(const engine::Touch& touch) {
    if (!isVisibleInTree() || !hasTouch(touch.id)) {
        return;
    }
    for (engine::Touch& kept : touches_) {
        if (kept.id == touch.id) {
            kept = touch;
        }
    }
    if (touches_.size() == 1 && dragging_) {
        drag(touch);
    } else if (touches_.size() == 2 && !dragging_) {
        pinch();
    }
}

void SmartScrollView::drag(const engine::Touch& touch) {
    const engine::Vec2 point = convertToNodeSpace(touch.location);
    engine::Vec2 move = point - touchPoint_;
    const float distance = direction_ == Direction::Vertical     ? move.y
                           : direction_ == Direction::Horizontal ? move.x
                                                                 : std::hypot(move.x, move.y);
    const engine::Vec2 position = container_->getPosition();
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    const bool vertical = direction_ == Direction::Vertical || direction_ == Direction::Both;
    const bool horizontal = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    if (vertical && (position.y < low.y || position.y > high.y)) {
        move.y *= DAMPING;
    }
    if (horizontal && (position.x < low.x || position.x > high.x)) {
        move.x *= DAMPING;
    }
    if (!touchMoved_) {
        if (std::fabs(toInches(distance)) < MOVE_INCH) {
            return;
        }
        move = {};
    }
    touchPoint_ = point;
    touchMoved_ = true;
    if (direction_ == Direction::Vertical) {
        move.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        move.y = 0;
    }
    setContentOffset(position + move);
    scrollDistance_ = move;
}

void SmartScrollView::pinch() {
    // Two fingers that came down on one point give no scale to compare against.
    if (!(touchLength_ > 0)) {
        return;
    }
    const float length = distanceBetween(container_->convertToNodeSpace(touches_[0].location),
                                         container_->convertToNodeSpace(touches_[1].location));
    setZoomScale(getZoomScale() * length / touchLength_);
}

void SmartScrollView::onTouchEnded(const engine::Touch& touch) {
    if (!isVisibleInTree() || !hasTouch(touch.id)) {
        return;
    }
    const bool dragEnds = touches_.size() == 1 && touchMoved_;
    const bool pinchEnds = touches_.size() == 2 && !dragging_;
    if (dragEnds || pinchEnds) {
        scheduleMomentum();
    }
    removeTouch(touch.id);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void SmartScrollView::deaccelerateScrolling(float) {
    if (dragging_) {
        unschedule(MOMENTUM_KEY);
        return;
    }
    container_->setPosition(container_->getPosition() + scrollDistance_);
    const bool bouncing = bounceable_ && elastic_;
    const engine::Vec2 high = bouncing ? maxInset_ : maxContainerOffset();
    const engine::Vec2 low = bouncing ? minInset_ : minContainerOffset();
    const engine::Vec2 position = container_->getPosition();
    scrollDistance_ = scrollDistance_ * DECELERATION;
    setContentOffset(position);
    const bool slow = std::fabs(scrollDistance_.x) <= STOP_DISTANCE && std::fabs(scrollDistance_.y) <= STOP_DISTANCE;
    const bool atEdge = position.x >= high.x || position.x <= low.x || position.y >= high.y || position.y <= low.y;
    if (slow || atEdge) {
        unschedule(MOMENTUM_KEY);
        relocateContainer(elastic_);
    }
}

std::string SmartScrollView::describe() const {
    return describeAs("SmartScrollView");
}
