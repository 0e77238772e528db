#pragma once

#include "engine/core/Layout.h"

#include <deque>
#include <functional>

namespace engine {

// A clipped view onto a larger inner container. Children added to the view go into the container.
//
// The container is never smaller than the view and starts top-aligned (its top edge on the view's),
// so content shorter than the view sits at the bottom of a view-sized container. Anchor (0, 0).
//
// Feel, as on a phone:
//  - a drag farther than DRAG_THRESHOLD scrolls and cancels the press of the button under the finger;
//    the content then follows the finger from where the threshold was crossed, so it never jumps;
//    a tap clicks through;
//  - released while moving, the content carries on and slows down (inertia), unless inertia is off;
//  - with bounce on, the content can be pulled past an end against a growing resistance, a fling can
//    run past an end a little, and either springs back; with bounce off it stops at the ends;
//  - a finger on a moving list stops it, and that touch clicks nothing;
//  - the scroll bar shows while the content moves and for a moment after.
// Motion runs on the view's own per-frame timer, so it follows the director's clock.
class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType { Scrolling, ScrollToTop, ScrollToBottom, ScrollToLeft, ScrollToRight };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float DRAG_THRESHOLD = 10.0f;
    // Released slower than this (units per second), the content stays where the finger left it.
    static constexpr float MIN_FLING_SPEED = 100.0f;
    static constexpr float MAX_FLING_SPEED = 8000.0f;
    // A fling's speed falls by e every this many seconds; it covers about speed x this in all.
    static constexpr float FLING_TIME_CONSTANT = 0.4f;
    static constexpr float STOP_SPEED = 15.0f;
    static constexpr float BOUNCE_BACK_SECONDS = 0.3f;
    // How far the finger's history reaches back when the release speed is measured.
    static constexpr float VELOCITY_WINDOW = 0.1f;
    static constexpr float WHEEL_STEP = 60.0f;
    static constexpr float WHEEL_SECONDS = 0.12f;
    static constexpr float SCROLL_BAR_LINGER = 0.6f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    // The container's lower-left corner in the view's space (y <= 0 once scrolled down from the top).
    // Stops any motion.
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    // 0 is the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    // Animated moves within the ends; attenuated ones slow down towards the end.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    // The least move that shows the whole of a node inside the container (its top edge when it is
    // taller than the view); nothing for a node outside the container.
    void scrollToItem(const Node* item, float seconds);
    // A mouse wheel's turn: notches away from the user show what is above.
    void scrollByWheel(float notches);
    // Whether inertia, a bounce or an animated move is running.
    bool isAutoScrolling() const { return motion_ != Motion::None; }
    bool isDragging() const { return dragging_; }

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_.enabled = enabled; }
    void setScrollBarWidth(float width) { scrollBar_.width = width; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { scrollBar_.offset = offset; }
    void setScrollBarColor(const Color3B& color) { scrollBar_.color = color; }
    void setScrollBarOpacity(uint8_t opacity) { scrollBar_.opacity = opacity; }
    // The bar's rectangle in the view's space while it shows; empty otherwise.
    Rect getScrollBarRect() const;
    void addEventListener(EventCallback callback) { onEvent_ = std::move(callback); }

    // The list that a wheel turn at the world point should scroll: the nearest scroll view holding
    // the topmost touchable widget there (a modal page's background holds none). Null when there is
    // none.
    static ScrollView* findUnder(Node* root, const Vec2& world);
    // Scrolls the list under the point in the running scene; false when there is none.
    static bool scrollListAt(const Vec2& world, float notches);

    using Layout::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;
    std::string describe() const override;

protected:
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                      const Color4B& displayed) override;

private:
    enum class Motion { None, Fling, Animated };
    struct ScrollBar {
        bool enabled = true;
        float width = 12;
        Vec2 offset{10, 12};
        Color3B color;
        uint8_t opacity = 255;
    };
    struct Sample {
        double time;
        Vec2 position;
    };

    // True when the touch stopped a moving list.
    bool startDrag(const Touch& touch);
    void drag(const Touch& touch, Widget* pressed);
    void endDrag();
    Vec2 releaseVelocity() const;
    Vec2 axes() const;
    Vec2 minPosition() const;
    Vec2 clamp(Vec2 position) const;
    // The shown position for an unbounded one: past an end, a resisted fraction of the overshoot.
    Vec2 band(Vec2 raw) const;
    Vec2 unband(Vec2 shown) const;
    void moveTo(Vec2 position);
    void animateTo(Vec2 target, float seconds, bool attenuated);
    void stopMotion();
    void keepStepping();
    void stepMotion(float dt);
    void stepFling(float dt);
    void notify(EventType type);

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    bool dragging_ = false;
    bool touching_ = false;
    Vec2 dragStart_;
    // The position the finger asks for before the rubber band is applied.
    Vec2 rawPosition_;
    std::deque<Sample> samples_;
    Motion motion_ = Motion::None;
    Vec2 velocity_;
    Vec2 animateFrom_;
    Vec2 animateTo_;
    float animateSeconds_ = 0;
    float animateElapsed_ = 0;
    bool animateAttenuated_ = false;
    float scrollBarTime_ = 0;
    ScrollBar scrollBar_;
    EventCallback onEvent_;
};

} // namespace engine
