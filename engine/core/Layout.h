#pragma once

#include "engine/core/Widget.h"

namespace engine {

// A sized container (a panel), anchor (0, 0), not touchable by default. A vertical layout stacks its
// widget children from its top edge down, a horizontal one from its left edge right; each child's
// gravity and margin place it across. Layout runs before the next draw, or on doLayout().
// With clipping on, children are drawn and hit only inside the panel's rectangle.
class Layout : public Widget {
public:
    enum class Type { Absolute, Vertical, Horizontal };

    static Layout* create();
    bool init() override;

    void setLayoutType(Type type);
    Type getLayoutType() const { return type_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void setContentSize(const Size& size) override;
    void requestDoLayout() { layoutDirty_ = true; }
    void doLayout();

    bool clipsOutHitTest(const Vec2& world) const override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() override { return Layout::create(); }
    void copySpecialProperties(Widget* model) override;
    void visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                      const Color4B& displayed) override;

private:
    Rect worldClipRect() const;

    Type type_ = Type::Absolute;
    bool clipping_ = false;
    bool layoutDirty_ = true;
};

// A column: Layout with the vertical type.
class VBox : public Layout {
public:
    static VBox* create();
    static VBox* create(const Size& size);
    bool init() override;
};

// A row: Layout with the horizontal type.
class HBox : public Layout {
public:
    static HBox* create();
    static HBox* create(const Size& size);
    bool init() override;
};

} // namespace engine
