/*
 * Gives a node touch handling, a press state and internal children. A touch passes from the
 * listener to onTouchBegan, which claims it, then through moves to an end or a cancel; at each
 * stage widget ancestors hear of it before the widget's own callback. The highlight flag and the
 * cancelled flag together decide whether a release is a click. Internal children live in a
 * separate list ordered by z, so the lifecycle methods and the drawing here must pass everything
 * on to them as well as to the ordinary children.
 */
#include "engine/core/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

#include <algorithm>

namespace engine {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::~Widget() {
    for (Node* child : protectedChildren_) {
        // A child may outlive the widget if someone else holds it, so its parent link is cleared
        // before the reference is given up.
        setInternalParent(child, nullptr);
        child->release();
    }
}

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // The hook is virtual and is called from here, not from a constructor, where a subclass's
    // override would not be reached.
    initRenderer();
    return true;
}

void Widget::addProtectedChild(Node* child, int localZOrder, int tag) {
    // A null child, or one that already has a parent, is ignored without notice.
    if (child == nullptr || child->getParent() != nullptr) {
        return;
    }
    child->retain();
    child->setLocalZOrder(localZOrder);
    if (tag != INVALID_TAG) {
        child->setTag(tag);
    }
    setInternalParent(child, this);
    // Inserting at the upper bound keeps the list sorted and puts equal orders in the order they
    // were added: a second child with order 2 goes after the first and is drawn over it.
    const auto position =
        std::upper_bound(protectedChildren_.begin(), protectedChildren_.end(), child,
                         [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    protectedChildren_.insert(position, child);
    // A child added to a running widget has missed the enter calls, so it gets them now.
    if (isRunning()) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Widget::removeProtectedChild(Node* child, bool cleanup) {
    const auto position = std::find(protectedChildren_.begin(), protectedChildren_.end(), child);
    if (position == protectedChildren_.end()) {
        return;
    }
    // The child leaves the list before its exit hooks run, so those hooks no longer find it there.
    // The release comes last because it may destroy the child.
    protectedChildren_.erase(position);
    if (child->isRunning()) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    setInternalParent(child, nullptr);
    child->release();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreContentAdapt_ = ignore;
    if (ignore) {
        // Turning this on refits the widget at once. With the base getVirtualRendererSize, which
        // returns the content size, nothing changes.
        setContentSize(getVirtualRendererSize());
    }
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::onEnter() {
    // A clean-up took the listener with it; a widget added again must still answer taps.
    if (touchEnabled_ && listener_ == nullptr) {
        registerTouchListener();
    }
    Node::onEnter();
    // The loop walks a copy, because a child's hook may add or remove internal children and so
    // invalidate iterators into the list itself.
    for (Node* child : std::vector<Node*>(protectedChildren_)) {
        child->onEnter();
    }
}

void Widget::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Node* child : std::vector<Node*>(protectedChildren_)) {
        child->onEnterTransitionDidFinish();
    }
}

void Widget::onExitTransitionDidStart() {
    // Leaving runs in the reverse order of entering: internal children first, then the node
    // itself.
    for (Node* child : std::vector<Node*>(protectedChildren_)) {
        child->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void Widget::onExit() {
    for (Node* child : std::vector<Node*>(protectedChildren_)) {
        // A child that has already stopped running must not be told to exit a second time.
        if (child->isRunning()) {
            child->onExit();
        }
    }
    Node::onExit();
}

void Widget::cleanup() {
    for (Node* child : protectedChildren_) {
        child->cleanup();
    }
    Node::cleanup();
    // The dispatcher has just destroyed the listener.
    listener_ = nullptr;
}

void Widget::visitContent(DrawContext& context, const AffineTransform& world, bool dirty, const Color4B& displayed) {
    if (rendererDirty_) {
        // Cleared before the call, so that a size change made inside adaptRenderers marks the
        // widget for another pass at the next visit.
        rendererDirty_ = false;
        adaptRenderers();
    }
    const Inherited forChildren = inheritedForChildren(displayed);
    const auto& children = getChildren();
    size_t child = 0;
    size_t internal = 0;
    // The drawing order is ordinary children below zero, internal children below zero, the widget
    // itself, the other internal children, then the other ordinary ones. The two lists are not
    // interleaved by z: an ordinary child at 0 is drawn over an internal one at 5.
    for (; child < children.size() && children[child]->getLocalZOrder() < 0; ++child) {
        children[child]->visit(context, world, dirty, forChildren);
    }
    for (; internal < protectedChildren_.size() && protectedChildren_[internal]->getLocalZOrder() < 0; ++internal) {
        protectedChildren_[internal]->visit(context, world, dirty, forChildren);
    }
    draw(context, world, displayed);
    for (; internal < protectedChildren_.size(); ++internal) {
        protectedChildren_[internal]->visit(context, world, dirty, forChildren);
    }
    for (; child < children.size(); ++child) {
        children[child]->visit(context, world, dirty, forChildren);
    }
}

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->copyProperties(*this);
    copy->copySpecialProperties(this);
    // Only children that are widgets are cloned; plain nodes are left out. Internal children are
    // not copied here either, so a subclass creates its own in initRenderer.
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* childCopy = widget->clone()) {
                copy->addChild(childCopy, child->getLocalZOrder(), child->getTag());
            }
        }
    }
    return copy;
}

void Widget::copyProperties(Widget& model) {
    setName(model.getName());
    setTag(model.getTag());
    setPosition(model.getPosition());
    setAnchorPoint(model.getAnchorPoint());
    setScale(model.getScaleX(), model.getScaleY());
    setRotation(model.getRotation());
    setVisible(model.isVisible());
    setOpacity(model.getOpacity());
    setColor(model.getColor());
    setCascadeOpacityEnabled(model.isCascadeOpacityEnabled());
    setCascadeColorEnabled(model.isCascadeColorEnabled());
    setLocalZOrder(model.getLocalZOrder());
    // Set directly, because ignoreContentAdaptWithSize could resize the copy to its renderer; the
    // model's size follows on the next line.
    ignoreContentAdapt_ = model.ignoreContentAdapt_;
    setContentSize(model.getContentSize());
    setTouchEnabled(model.isTouchEnabled());
    setSwallowTouches(model.swallowTouches_);
    setEnabled(model.isEnabled());
    gravity_ = model.gravity_;
    margin_ = model.margin_;
    onClick_ = model.onClick_;
    onTouch_ = model.onTouch_;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The press ends here, so a widget that is disabled and enabled again starts in the normal
    // state.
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
    // Unlike setEnabled, this runs the state hook only on a real change, so repeated moves within
    // the widget do not call it again.
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    applyPressState();
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        if (listener_ != nullptr) {
            Director::getInstance().getEventDispatcher().removeTouchListener(listener_);
            listener_ = nullptr;
        }
        return;
    }
    if (listener_ == nullptr) {
        registerTouchListener();
    }
}

void Widget::registerTouchListener() {
    listener_ = addTouchListener(forwardTouchesTo(*this, swallowTouches_));
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    // A live listener has its own copy of the flag and must be updated too. Without one, the
    // stored value is used at the next registration.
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
    // The flag lasts until the next onTouchBegan, so a finger that moves back over the widget does
    // not highlight it again.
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
        // Sliding off the widget removes the highlight and sliding back restores it, so a release
        // counts as a click only where it looks pressed.
        setHighlighted(hitTest(touch.location) && isInsideClippingAncestors(touch.location));
    }
    if (onTouch_) {
        onTouch_(this, TouchEventType::Moved);
    }
}

void Widget::onTouchEnded(const Touch& touch) {
    RefPtr<Widget> keepAlive(this);
    // Ancestors are told before the click is decided, so one that calls cancelPress at this point
    // still prevents it.
    propagateTouchEvent(TouchEventType::Ended, touch);
    const bool clicked =
        highlighted_ && !pressCancelled_ && hitTest(touch.location) && isInsideClippingAncestors(touch.location);
    setHighlighted(false);
    if (onTouch_) {
        // The callback gets Ended only for a click; a release outside the widget or after
        // cancelPress arrives as Canceled.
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
