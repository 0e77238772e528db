#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchTarget.h"

#include <new>
#include <vector>

namespace engine {

// A pannable, pinch-zoomable viewport: a container node moved inside a view of a given size, clipped
// to the view for drawing and hit tests. One finger drags (after a start threshold of MOVE_INCH), two
// fingers zoom between the minimum and maximum scale. After a drag, momentum carries the container on
// until it slows below a point per frame or reaches a limit, then it is moved back inside its limits.
// Subclasses may replace the limits and the touch handlers.
class ContainerScrollView : public Node, protected TouchTarget {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    static constexpr float MOVE_INCH = 7.0f / 160.0f;
    static constexpr float DECELERATION = 0.95f;
    static constexpr float STOP_DISTANCE = 1.0f;
    static constexpr float INSET_RATIO = 0.2f;
    static constexpr float BOUNCE_SECONDS = 0.15f;

    // A 200 x 200 view with an empty container.
    static ContainerScrollView* create();
    static ContainerScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    Size getViewSize() const { return viewSize_; }
    // Replaces the container (a new one is added as a child at z 0).
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // Without bounce the offset is clamped to the limits; animated, the container moves there in
    // BOUNCE_SECONDS.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Clamped to the minimum and maximum scale; keeps the point between the fingers (or the view's
    // centre) where it is.
    void setZoomScale(float scale);
    float getZoomScale() const;
    // The container position limits, for a container positioned by its anchor point.
    virtual Vec2 maxContainerOffset() const;
    virtual Vec2 minContainerOffset() const;
    // Moves the container back inside its limits.
    void relocateContainer(bool animated);
    // Converts a design-unit distance to inches of the device screen.
    float toInches(float distance) const;

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    bool clipsOutHitTest(const Vec2& world) const override;
    void onEnter() override;
    void cleanup() override;
    std::string describe() const override;

protected:
    static constexpr const char* MOMENTUM_KEY = "momentum";

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    // An autoreleased view of a subclass, or null when its initWithViewSize fails.
    template <typename View> static View* createWithViewSize(const Size& viewSize, Node* container) {
        auto* view = new (std::nothrow) View();
        if (view != nullptr && view->initWithViewSize(viewSize, container)) {
            view->autorelease();
            return view;
        }
        delete view;
        return nullptr;
    }

    // One finger moving after the start threshold; the first step only takes up the slack.
    virtual void drag(const Touch& touch);
    // How far a drag step moves the container: as far as the finger, unless a subclass slows it.
    virtual Vec2 dragMove(Vec2 step) const { return step; }
    void pinch();
    // Whether momentum may run into the insets and ends by animating the container back inside.
    virtual bool elasticMomentum() const { return true; }
    // Whether lifting a finger of a pinch starts momentum too.
    virtual bool momentumAfterPinch() const { return false; }
    // One frame of momentum, scheduled by a release after a drag.
    virtual void deaccelerateScrolling(float dt);
    void scheduleMomentum();
    bool hasTouch(int id) const;
    void removeTouch(int id);
    // The limits while bouncing: the offsets widened by INSET_RATIO of the view.
    void updateInsets();
    Rect viewRectInWorld() const;
    // A subclass's description: its kind before the node's own line.
    std::string describeAs(const std::string& kind) const;
    void visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                      const Color4B& displayed) override;

    Node* container_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    std::vector<Touch> touches_;
    // The last single-finger point in this view's space; the pinch centre (world) while pinching.
    Vec2 touchPoint_;
    Vec2 scrollDistance_;
    float touchLength_ = 0;
    float minScale_ = 1;
    float maxScale_ = 1;
    Vec2 minInset_;
    Vec2 maxInset_;

private:
    void registerTouchListener();

    TouchListener* listener_ = nullptr;
};

} // namespace engine
