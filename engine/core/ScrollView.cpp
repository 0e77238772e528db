#include "engine/core/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    setClippingEnabled(true);
    inner_ = Layout::create();
    Layout::addChild(inner_, 0, INVALID_TAG);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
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
    if (inner_ != nullptr) {
        setInnerContainerSize(inner_->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    // Keep the distance from the top edge, so a fresh or top-scrolled list stays at its top.
    const float fromTop = view.height - (inner_->getPositionY() + old.height);
    const Size grown{std::max(size.width, view.width), std::max(size.height, view.height)};
    inner_->setContentSize(grown);
    inner_->setPosition(clamp({inner_->getPositionX(), view.height - grown.height - fromTop}));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(position);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::jumpToTop() {
    inner_->setPositionY(getContentSize().height - inner_->getContentSize().height);
}

void ScrollView::jumpToBottom() {
    inner_->setPositionY(0);
}

Vec2 ScrollView::clamp(Vec2 position) const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    return {std::clamp(position.x, std::min(0.0f, view.width - inner.width), 0.0f),
            std::clamp(position.y, std::min(0.0f, view.height - inner.height), 0.0f)};
}

void ScrollView::scrollBy(Vec2 delta) {
    if (direction_ == Direction::Vertical) {
        delta.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        delta.y = 0;
    } else if (direction_ == Direction::None) {
        return;
    }
    const Vec2 before = inner_->getPosition();
    const Vec2 after = clamp(before + delta);
    if (after == before) {
        return;
    }
    inner_->setPosition(after);
    notify(EventType::Scrolling);
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    if (delta.y != 0 && after.y == view.height - inner.height) {
        notify(EventType::ScrollToTop);
    } else if (delta.y != 0 && after.y == 0) {
        notify(EventType::ScrollToBottom);
    }
    if (delta.x != 0 && after.x == 0) {
        notify(EventType::ScrollToLeft);
    } else if (delta.x != 0 && after.x == view.width - inner.width) {
        notify(EventType::ScrollToRight);
    }
}

void ScrollView::notify(EventType type) {
    if (onEvent_) {
        const EventCallback callback = onEvent_;
        callback(this, type);
    }
}

void ScrollView::startDrag(const Touch& touch) {
    dragging_ = false;
    dragStart_ = touch.location;
}

void ScrollView::drag(const Touch& touch, Widget* pressed) {
    if (!isTouchEnabled() || direction_ == Direction::None) {
        return;
    }
    if (!dragging_) {
        const Vec2 moved = touch.location - dragStart_;
        const float along = direction_ == Direction::Vertical     ? std::fabs(moved.y)
                            : direction_ == Direction::Horizontal ? std::fabs(moved.x)
                                                                  : std::hypot(moved.x, moved.y);
        if (along <= DRAG_THRESHOLD) {
            return;
        }
        dragging_ = true;
        if (pressed != nullptr) {
            pressed->cancelPress();
        }
        // Catch up with the finger over the threshold, so the content stays under it.
        scrollBy(touch.location - dragStart_);
        return;
    }
    scrollBy(touch.getDelta());
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    switch (type) {
    case TouchEventType::Began:
        startDrag(touch);
        break;
    case TouchEventType::Moved:
        drag(touch, sender);
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        dragging_ = false;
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
    drag(touch, nullptr);
}

void ScrollView::onTouchEnded(const Touch&) {
    dragging_ = false;
}

void ScrollView::onTouchCancelled(const Touch&) {
    dragging_ = false;
}

std::string ScrollView::describe() const {
    return "ScrollView " + Layout::describe();
}

} // namespace engine
