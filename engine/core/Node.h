#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/DrawContext.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
struct KeyboardListener;
struct TouchListener;

// A scene-graph element.
//
// Children are kept in ascending local z, equal z in insertion order, and drawn as: children with
// z < 0, then the node itself, then children with z >= 0. A parent retains its children.
//
// Geometry: local = T(position) * R(rotation, clockwise) * S(scale) * T(-anchor * contentSize), so a
// child's coordinates start at its parent's content lower-left corner. The world transform is
// recomputed during the visit only below a node whose transform changed.
//
// Running state: a node runs between onEnter and onExit, propagated from the scene. Only running nodes
// step their actions, get their update and timers, and receive input. Overrides of the four hooks must
// call the base version.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = ~0u;

    static Node* create();
    // Nodes constructed and not yet destroyed, of every kind: a leak check compares it before and after.
    static size_t getLiveCount();
    Node();
    ~Node() override;
    virtual bool init();

    // --- Tree
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Removal with clean-up stops the child's actions, timers and listeners; without, it only exits
    // the child, whose actions are kept and resume when it enters again.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Reordering to a new z puts the node after its new equals, as a fresh insertion would.
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);

    virtual void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale, also when x and y differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // When set, the position is the lower-left corner while scale and rotation still pivot about the
    // anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // This node and every ancestor visible.
    bool isVisibleInTree() const;

    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- Colour. displayed = own * displayed(parent) / 255 per channel, where the parent cascades.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Running state
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions, timers and input listeners of this node and its subtree.
    virtual void cleanup();

    // --- Actions. runAction only registers: nothing runs before the next tick's action step.
    // Returns an id for stopAction.
    uint64_t runAction(const Action& action, int tag = INVALID_TAG);
    void stopAction(uint64_t actionId);
    void stopActionsByTag(int tag);
    void stopAllActions();
    // This node's registered, unfinished actions (not its descendants'), paused ones included.
    size_t getNumberOfRunningActions() const { return runningActions_; }

    // --- Scheduling. Gated by the running state; what is scheduled first runs in the next tick.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    // A keyed timer: every frame when interval is 0; replaces an earlier timer of the same key.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timer and the update; actions keep running.
    void unscheduleAllCallbacks();

    // --- Input. The dispatcher owns the listener; the pointer identifies it.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
    KeyboardListener* addKeyboardListener(std::unique_ptr<KeyboardListener> listener);

    // --- Hit tests
    // False when world lies outside a clip this node applies to its children's hit tests.
    virtual bool clipsOutHitTest(const Vec2& world) const;
    // No ancestor clips world out.
    bool isInsideClippingAncestors(const Vec2& world) const;

    // --- Drawing
    // Appends this subtree's commands unless it is invisible. parentDirty says the parent's world
    // transform changed since the last visit.
    void visit(DrawContext& context, const AffineTransform& parentWorld, bool parentDirty, const Inherited& inherited);
    // This node's own commands, given its world transform and displayed colour.
    virtual void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed);
    // One line for tree dumps.
    virtual std::string describe() const;

    // Monotonic insertion stamp, for equal-z ordering.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    // Marks the cached transforms stale.
    void transformChanged();
    // A visible node's part of the visit: children below, itself, children above. Clipping nodes wrap it.
    virtual void visitContent(DrawContext& context, const AffineTransform& world, bool dirty, const Color4B& displayed);
    Inherited inheritedForChildren(const Color4B& displayed) const;
    // For nodes a subclass keeps outside its children (a widget's internal ones): the parent they
    // transform and hit-test under.
    static void setInternalParent(Node* child, Node* parent);

    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

private:
    friend class ActionManager;
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    bool visible_ = true;

    mutable AffineTransform local_;
    mutable bool localDirty_ = true;
    bool worldDirty_ = true;
    AffineTransform world_;

    uint8_t opacity_ = 255;
    Color3B color_;

    bool running_ = false;
    bool transitionFinished_ = false;
    size_t runningActions_ = 0;
};

} // namespace engine
