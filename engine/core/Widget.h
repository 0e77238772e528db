#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchTarget.h"

#include <functional>
#include <vector>

namespace engine {

struct TouchListener;

// Base of touchable widgets: enabled and touch-enabled flags, a press state with overridable hooks,
// click and touch callbacks, and a hit test on the content rectangle in the widget's own space.
// Colour and opacity cascade to what the widget holds. Anchor (0.5, 0.5).
//
// A touch is claimed (and always swallowed) only when the widget and its ancestors are visible, it is
// enabled and touch-enabled, the point hits its content rectangle and no clipping ancestor cuts the
// point off. Opacity does not matter.
class Widget : public Node, protected TouchTarget {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    // Where image names are looked up: local files through the search paths, or sprite frames.
    enum class TextureResType { Local, Plist };
    enum class LinearGravity { None, Left, Top, Right, Bottom, CenterVertical, CenterHorizontal };
    struct Margin {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // Runs the matching state hook every time, also when the state does not change.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void addClickEventListener(ClickCallback callback) { onClick_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { onTouch_ = std::move(callback); }

    // Whether the world point lies in the content rectangle.
    virtual bool hitTest(const Vec2& world) const;
    // Whether a touch at the world point would be claimed now.
    bool isTouchable(const Vec2& world) const;
    // Ends the press in progress without a click (a list took the drag).
    void cancelPress();

    // Internal children: drawn, entered and cleaned up with the widget, in z order among its children,
    // but not listed by getChildren(), so code that walks or clears children leaves them alone.
    void addProtectedChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    void removeProtectedChild(Node* child, bool cleanup = true);
    const std::vector<Node*>& getProtectedChildren() const { return protectedChildren_; }

    // The node that draws the widget's content and its natural size.
    virtual Node* getVirtualRenderer() { return this; }
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    virtual Size getAutoRenderSize() const { return getVirtualRendererSize(); }
    // While ignoring (the default), the content size follows the renderer; otherwise it is set.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreContentAdapt_; }
    void setContentSize(const Size& size) override;

    // A copy: createCloneInstance, then the common properties, then copySpecialProperties, then
    // clones of the widget children.
    Widget* clone();
    virtual std::string getDescription() const { return "Widget"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    // How a box layout places this widget.
    void setLayoutGravity(LinearGravity gravity) { gravity_ = gravity; }
    LinearGravity getLayoutGravity() const { return gravity_; }
    void setLayoutMargin(const Margin& margin) { margin_ = margin; }
    const Margin& getLayoutMargin() const { return margin_; }

protected:
    // Called once by init, to make internal renderer nodes.
    virtual void initRenderer() {}
    virtual void onSizeChanged() { rendererDirty_ = true; }
    // Fits the renderers to the widget before it is drawn, after a size change.
    virtual void adaptRenderers() {}
    virtual Widget* createCloneInstance() { return Widget::create(); }
    virtual void copySpecialProperties(Widget* model) { (void)model; }
    void visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                      const Color4B& displayed) override;

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // A descendant widget's touch, offered to its ancestors (a scroll view takes drags this way).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
    void propagateTouchEvent(TouchEventType type, const Touch& touch);

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

private:
    void applyPressState();
    void registerTouchListener();
    void copyProperties(Widget& model);

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    TouchListener* listener_ = nullptr;
    ClickCallback onClick_;
    TouchCallback onTouch_;
    LinearGravity gravity_ = LinearGravity::None;
    Margin margin_;
    std::vector<Node*> protectedChildren_;
    bool ignoreContentAdapt_ = true;
    bool rendererDirty_ = true;
};

} // namespace engine
