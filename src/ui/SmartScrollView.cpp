/*
 * A scroll view that can be dragged both ways and zoomed between fixed limits, with resistance
 * outside its range. Both init paths meet in initWithViewSize, and dragMove weighs each drag step
 * against the offset range, which is worked out afresh from the container's current scale.
 */
#include "ui/SmartScrollView.h"

namespace {

constexpr int kReservedTouches = 15;

} // namespace

SmartScrollView* SmartScrollView::create() {
    return engine::createAutoreleased<SmartScrollView>();
}

SmartScrollView* SmartScrollView::create(const engine::Size& viewSize, engine::Node* container) {
    return createWithViewSize<SmartScrollView>(viewSize, container);
}

bool SmartScrollView::init() {
    return initWithViewSize({200, 200}, nullptr);
}

bool SmartScrollView::initWithViewSize(const engine::Size& viewSize, engine::Node* container) {
    // A null container, as init passes, is replaced by an empty node placed by its bottom-left
    // corner.
    if (container == nullptr) {
        container = engine::Node::create();
        container->setIgnoreAnchorPointForPosition(false);
        container->setAnchorPoint({0, 0});
    }
    if (!ContainerScrollView::initWithViewSize(viewSize, container)) {
        return false;
    }
    // Room set aside up front, not a limit on the number of touches.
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

// Half of what the scale adds to the size: content 400 wide at scale 2 gives (800 - 400) / 2 =
// 200, and at scale 1 gives 0.
engine::Vec2 SmartScrollView::maxContainerOffset() const {
    const engine::Size& size = container_->getContentSize();
    const float width = size.width * container_->getScaleX();
    const float height = size.height * container_->getScaleY();
    return {(width - size.width) / 2, (height - size.height) / 2};
}

// The same content in a view 200 wide gives 200 - 800 + 200 = -400, so the range spans 600, the
// scaled width less the view's. Content smaller than the view puts this above the maximum.
engine::Vec2 SmartScrollView::minContainerOffset() const {
    const engine::Size& size = container_->getContentSize();
    const float width = size.width * container_->getScaleX();
    const float height = size.height * container_->getScaleY();
    return {viewSize_.width - width + (width - size.width) / 2, viewSize_.height - height + (height - size.height) / 2};
}

// Moves nothing, only returns the step to apply. The position before the step is tested, so a step
// that crosses the limit still counts in full, while one leading back from outside is damped too.
// Each axis is judged alone.
engine::Vec2 SmartScrollView::dragMove(engine::Vec2 step) const {
    const engine::Vec2 position = container_->getPosition();
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    const bool vertical = direction_ == Direction::Vertical || direction_ == Direction::Both;
    const bool horizontal = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    if (vertical && (position.y < low.y || position.y > high.y)) {
        step.y *= DAMPING;
    }
    if (horizontal && (position.x < low.x || position.x > high.x)) {
        step.x *= DAMPING;
    }
    return step;
}

std::string SmartScrollView::describe() const {
    return describeAs("SmartScrollView");
}
