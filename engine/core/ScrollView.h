#pragma once

#include "engine/core/Layout.h"

#include <functional>

namespace engine {

// A clipped view onto a larger inner container. Children added to the view go into the container.
//
// The container is never smaller than the view and starts top-aligned (its top edge on the view's),
// so content shorter than the view sits at the bottom of a view-sized container. A drag farther than
// DRAG_THRESHOLD scrolls within the container's bounds and cancels the press of the button under the
// finger; a tap clicks through. Anchor (0, 0).
class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType { Scrolling, ScrollToTop, ScrollToBottom, ScrollToLeft, ScrollToRight };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float DRAG_THRESHOLD = 10.0f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    // The container's lower-left corner in the view's space (y <= 0 once scrolled down from the top).
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;
    void jumpToTop();
    void jumpToBottom();

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_.enabled = enabled; }
    void setScrollBarWidth(float width) { scrollBar_.width = width; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { scrollBar_.offset = offset; }
    void setScrollBarColor(const Color3B& color) { scrollBar_.color = color; }
    void setScrollBarOpacity(uint8_t opacity) { scrollBar_.opacity = opacity; }
    void addEventListener(EventCallback callback) { onEvent_ = std::move(callback); }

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

private:
    struct ScrollBar {
        bool enabled = true;
        float width = 12;
        Vec2 offset{10, 12};
        Color3B color;
        uint8_t opacity = 255;
    };

    void startDrag(const Touch& touch);
    void drag(const Touch& touch, Widget* pressed);
    void scrollBy(Vec2 delta);
    Vec2 clamp(Vec2 position) const;
    void notify(EventType type);

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool dragging_ = false;
    Vec2 dragStart_;
    ScrollBar scrollBar_;
    EventCallback onEvent_;
};

} // namespace engine
