#include "engine/core/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::~Widget() = default;

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    highlighted_ = false;
    applyPressState();
}

void Widget::applyPressState() {
    if (!enabled_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    applyPressState();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    if (!enabled) {
        dispatcher.removeTouchListener(listener_);
        listener_ = nullptr;
        return;
    }
    auto listener = std::make_unique<TouchListener>();
    listener->swallowTouches = swallowTouches_;
    listener->onTouchBegan = [this](const Touch& touch) {
        return onTouchBegan(touch);
    };
    listener->onTouchMoved = [this](const Touch& touch) {
        onTouchMoved(touch);
    };
    listener->onTouchEnded = [this](const Touch& touch) {
        onTouchEnded(touch);
    };
    listener->onTouchCancelled = [this](const Touch& touch) {
        onTouchCancelled(touch);
    };
    listener_ = addTouchListener(std::move(listener));
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_ != nullptr) {
        listener_->swallowTouches = swallow;
    }
}

bool Widget::hitTest(const Vec2& world) const {
    const Vec2 local = convertToNodeSpace(world);
    return Rect{0, 0, getContentSize().width, getContentSize().height}.containsPoint(local);
}

bool Widget::isTouchable(const Vec2& world) const {
    return enabled_ && touchEnabled_ && isRunning() && isVisibleInTree() && hitTest(world) &&
           isInsideClippingAncestors(world);
}

void Widget::cancelPress() {
    pressCancelled_ = true;
    setHighlighted(false);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget*, const Touch& touch) {
    (void)type;
    (void)touch;
}

void Widget::propagateTouchEvent(TouchEventType type, const Touch& touch) {
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            widget->interceptTouchEvent(type, this, touch);
        }
    }
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!isTouchable(touch.location)) {
        return false;
    }
    // The callbacks may remove this widget; keep it until the handler returns.
    RefPtr<Widget> keepAlive(this);
    pressCancelled_ = false;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, touch);
    if (onTouch_) {
        onTouch_(this, TouchEventType::Began);
    }
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    RefPtr<Widget> keepAlive(this);
    propagateTouchEvent(TouchEventType::Moved, touch);
    if (!pressCancelled_) {
        setHighlighted(hitTest(touch.location) && isInsideClippingAncestors(touch.location));
    }
    if (onTouch_) {
        onTouch_(this, TouchEventType::Moved);
    }
}

void Widget::onTouchEnded(const Touch& touch) {
    RefPtr<Widget> keepAlive(this);
    propagateTouchEvent(TouchEventType::Ended, touch);
    const bool clicked = highlighted_ && !pressCancelled_ && hitTest(touch.location) &&
                         isInsideClippingAncestors(touch.location);
    setHighlighted(false);
    if (onTouch_) {
        onTouch_(this, clicked ? TouchEventType::Ended : TouchEventType::Canceled);
    }
    if (clicked && onClick_) {
        // A copy: the handler may replace itself.
        const ClickCallback click = onClick_;
        click(this);
    }
}

void Widget::onTouchCancelled(const Touch& touch) {
    RefPtr<Widget> keepAlive(this);
    propagateTouchEvent(TouchEventType::Canceled, touch);
    setHighlighted(false);
    if (onTouch_) {
        onTouch_(this, TouchEventType::Canceled);
    }
}

} // namespace engine
