/*
 * Keeps a tree of reference-counted nodes and walks it to draw them and to pass on their running
 * state. A parent retains its children and holds them sorted by z order, then by arrival; the
 * pointer back to the parent is not counted. Setters only mark the transform dirty: the local one
 * is worked out on demand, the world one during visit, from the top down. Actions, schedules and
 * listeners live in the Director's managers under the node's address, so cleanup or the destructor
 * has to take them out. Enter and exit hooks may change the tree, and the code around them is
 * ordered for that.
 */
#include "engine/core/Node.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// A plain counter shared by all nodes, so nodes belong on one thread. Each number is higher than
// those before, which puts a child added or reordered now last among its equals.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

size_t gLiveNodes = 0;

bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// The product is computed as int, so 255 * 255 does not overflow, and the division rounds down:
// 128 and 128 give 64. An inherited 255 leaves the own value as it is.
uint8_t scaleChannel(uint8_t own, uint8_t inherited) {
    return static_cast<uint8_t>(own * inherited / 255);
}

} // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() : orderOfArrival_(nextOrderOfArrival()) {
    ++gLiveNodes;
}

size_t Node::getLiveCount() {
    return gLiveNodes;
}

Node::~Node() {
    --gLiveNodes;
    Director& director = Director::getInstance();
    // The managers know this node by its address, so it is taken out of them before that address
    // goes stale.
    director.getActionManager().removeAll(this);
    director.getScheduler().unscheduleAll(this);
    director.getEventDispatcher().removeListenersForNode(this);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its parent pointer must not be
        // left dangling.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// --- Tree

void Node::addChild(Node* child) {
    // INVALID_TAG makes the full overload leave the child's tag alone. A null child is passed on,
    // to be reported there.
    addChild(child, child != nullptr ? child->localZOrder_ : 0, INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child != nullptr ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child != nullptr) {
        // Named before it is added, so that the child's onEnter can already be found by name.
        child->setName(name);
    }
    addChild(child, localZOrder, child != nullptr ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr || child == this) {
        Log::error("engine", "addChild: no child, or a node added to itself");
        return;
    }
    if (child->parent_ != nullptr) {
        Log::error("engine", "addChild: the child already has a parent");
        return;
    }
    // A loop in the tree would keep every walk up the parents from ending.
    for (const Node* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            Log::error("engine", "addChild: a node cannot become its own descendant");
            return;
        }
    }
    child->retain();
    child->localZOrder_ = localZOrder;
    if (tag != INVALID_TAG) {
        child->setTag(tag);
    }
    // The z order and the arrival number are the sort key, so both must be final before
    // insertChild looks for the place.
    child->orderOfArrival_ = nextOrderOfArrival();
    child->parent_ = this;
    // The world transform from an earlier parent no longer holds; this makes the next visit work
    // it out again.
    child->transformChanged();
    insertChild(child);
    // Last, when the child is linked and in the list, because its hooks may look at the tree or
    // change it. A child that joins after the transition has ended gets the second hook at once.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The list must be sorted already. The child goes after those with an equal key, so with z orders
// 0, 0, 2 a new 0 lands at index 2.
void Node::insertChild(Node* child) {
    const auto position = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(position, child);
}

// Looks at direct children only, in draw order: of several with the same tag, the one drawn first
// is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

// The hooks and cleanup run while the child is still linked, so they can reach its parent and
// siblings. Unlinking comes last.
void Node::detachChild(Node* child, bool cleanup) {
    // Without this reference, a hook that removes the child could free it while it is still in use
    // here.
    const RefPtr<Node> keepAlive(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // When cleanup is false, the actions, schedules and listeners stay registered, for a node that
    // is to be added again.
    if (cleanup) {
        child->cleanup();
    }
    // An exit hook may have removed the child already.
    if (child->parent_ != this) {
        return;
    }
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Takes the back of the list afresh each round, since an exit hook may remove siblings and
    // would invalidate an iterator. It goes straight to detachChild, so an override of removeChild
    // is not run.
    while (!children_.empty()) {
        detachChild(children_.back(), cleanup);
    }
}

void Node::setLocalZOrder(int localZOrder) {
    // Without this return, setting the same value would still move the node above its equals, as
    // reorderChild gives it a new arrival number.
    if (localZOrder == localZOrder_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    // Taken out before its key changes, since the search in insertChild needs the remaining list
    // to be sorted.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    insertChild(child);
}

// --- Geometry

void Node::transformChanged() {
    // Two flags, because they are cleared at different moments: the local one by any query of the
    // transform, the world one by visit. With one flag, a hit test between frames would hide the
    // move from the next draw. Children are not marked here; visit hands the change down to them.
    localDirty_ = true;
    worldDirty_ = true;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformChanged();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformChanged();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (localDirty_) {
        const Vec2 pivot = getAnchorPointInPoints();
        // With the anchor ignored, adding the pivot puts the lower left corner of an unscaled,
        // unturned node on its position, while scale and rotation still work about the anchor.
        const Vec2 origin = ignoreAnchor_ ? position_ + pivot : position_;
        AffineTransform transform = AffineTransform::translation(origin.x, origin.y);
        if (rotation_ != 0.0f) {
            transform = transform * AffineTransform::rotationClockwise(rotation_);
        }
        transform = transform * AffineTransform::scaling(scaleX_, scaleY_);
        // Applied from right to left: the pivot goes to the origin, then come scale, rotation and
        // the move. With pivot (50, 25), scale 2, no rotation and position (200, 100), the corner
        // (0, 0) goes to (-50, -25), (-100, -50) and at last (100, 50).
        local_ = transform * AffineTransform::translation(-pivot.x, -pivot.y);
        localDirty_ = false;
    }
    return local_;
}

// Multiplies up the ancestors on each call. The stored world transform dates from the last visit
// and may be behind when something has moved since.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* node = parent_; node != nullptr; node = node->parent_) {
        transform = node->getNodeToParentTransform() * transform;
    }
    return transform;
}

// The result is in the parent's space, scale and rotation included.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- Colour

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not the node's own. Where a parent does not cascade, nothing from
    // higher up gets through either, the same rule that inheritedForChildren applies while
    // drawing.
    if (parent_ == nullptr || !parent_->cascadeOpacity_) {
        return opacity_;
    }
    return scaleChannel(opacity_, parent_->getDisplayedOpacity());
}

Color3B Node::getDisplayedColor() const {
    if (parent_ == nullptr || !parent_->cascadeColor_) {
        return color_;
    }
    const Color3B inherited = parent_->getDisplayedColor();
    return {scaleChannel(color_.r, inherited.r), scaleChannel(color_.g, inherited.g),
            scaleChannel(color_.b, inherited.b)};
}

// A property that does not cascade keeps the default of Inherited, so the node's own value and
// what it inherited both stop here.
Inherited Node::inheritedForChildren(const Color4B& displayed) const {
    Inherited inherited;
    if (cascadeColor_) {
        inherited.color = displayed.rgb();
    }
    if (cascadeOpacity_) {
        inherited.opacity = displayed.a;
    }
    return inherited;
}

// Sets the back pointer alone: the child is not retained, is not in the child list and gets no
// hooks or visits through it. Whoever owns the child must clear the pointer before the parent
// goes, as the destructor resets only listed children.
void Node::setInternalParent(Node* child, Node* parent) {
    child->parent_ = parent;
    child->transformChanged();
}

// --- Running state

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the loop, so a child that a hook adds is entered by addChild. The test on
    // running_ below keeps a child from being entered twice, the one on parent_ skips a child
    // removed meanwhile.
    running_ = true;
    // Copies, because hooks may add or remove children.
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Only passes the news down; the node counts as running until onExit.
void Node::onExitTransitionDidStart() {
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared before the children leave, so a child that a hook adds now is not entered.
    running_ = false;
    transitionFinished_ = false;
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Covers the whole subtree, running or not. The loop uses the live child list, so nothing it calls
// may add or remove children of this node.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeListenersForNode(this);
    for (Node* child : children_) {
        child->cleanup();
    }
}

// --- Actions

uint64_t Node::runAction(const Action& action, int tag) {
    // An empty action never reaches the manager; the caller gets 0 in place of an id.
    if (action.empty()) {
        Log::warn("engine", "runAction: an empty action");
        return 0;
    }
    return Director::getInstance().getActionManager().add(action, this, tag);
}

void Node::stopAction(uint64_t actionId) {
    Director::getInstance().getActionManager().remove(actionId);
}

void Node::stopActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeByTag(this, tag);
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAll(this);
}

// --- Scheduling

void Node::scheduleUpdate(int priority) {
    Director::getInstance().getScheduler().scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::getInstance().getScheduler().schedule(std::move(callback), this, key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

// --- Input

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
    return Director::getInstance().getEventDispatcher().addTouchListener(std::move(listener), this);
}

KeyboardListener* Node::addKeyboardListener(std::unique_ptr<KeyboardListener> listener) {
    return Director::getInstance().getEventDispatcher().addKeyboardListener(std::move(listener), this);
}

// --- Hit tests

bool Node::clipsOutHitTest(const Vec2&) const {
    return false;
}

bool Node::isInsideClippingAncestors(const Vec2& world) const {
    // Starts at the parent: whether the node itself clips is not asked. One ancestor that cuts the
    // point off settles it.
    for (const Node* node = parent_; node != nullptr; node = node->parent_) {
        if (node->clipsOutHitTest(world)) {
            return false;
        }
    }
    return true;
}

// --- Drawing

void Node::visit(DrawContext& context, const AffineTransform& parentWorld, bool parentDirty,
                 const Inherited& inherited) {
    if (!visible_) {
        // Catch up when shown again: the parent will not say it moved meanwhile.
        worldDirty_ = worldDirty_ || parentDirty;
        return;
    }
    // A moved ancestor does not mark its descendants, so the parent's flag has to come down with
    // the visit. When neither has changed, the stored world transform is used again.
    const bool dirty = parentDirty || worldDirty_;
    if (dirty) {
        world_ = parentWorld * getNodeToParentTransform();
        worldDirty_ = false;
    }
    const Color4B displayed{{scaleChannel(color_.r, inherited.color.r), scaleChannel(color_.g, inherited.color.g),
                             scaleChannel(color_.b, inherited.color.b)},
                            scaleChannel(opacity_, inherited.opacity)};
    visitContent(context, world_, dirty, displayed);
}

void Node::visitContent(DrawContext& context, const AffineTransform& world, bool dirty, const Color4B& displayed) {
    const Inherited forChildren = inheritedForChildren(displayed);
    // The list is sorted by z order, so children below 0 come first and are drawn behind the
    // node's own content. The second loop goes on from the same index and draws the rest in front.
    size_t index = 0;
    for (; index < children_.size() && children_[index]->localZOrder_ < 0; ++index) {
        children_[index]->visit(context, world, dirty, forChildren);
    }
    draw(context, world, displayed);
    for (; index < children_.size(); ++index) {
        children_[index]->visit(context, world, dirty, forChildren);
    }
}

void Node::draw(DrawContext&, const AffineTransform&, const Color4B&) {}

std::string Node::describe() const {
    // Text beyond 159 characters is cut. The name is joined on outside the buffer, so a long one
    // stays whole.
    char line[160];
    std::snprintf(line, sizeof line, "Node tag=%d pos=(%.1f, %.1f) size=(%.1f, %.1f)%s", tag_, position_.x, position_.y,
                  contentSize_.width, contentSize_.height, visible_ ? "" : " hidden");
    return name_.empty() ? line : "'" + name_ + "' " + line;
}

} // namespace engine
