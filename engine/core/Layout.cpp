/*
 * Places a panel's widget children one after another along one axis and, with clipping on, limits
 * drawing and hit tests to the panel's rectangle. Changing the type, the size or the child list
 * only marks the layout dirty; visitContent then runs doLayout before it draws, so several changes
 * cost one pass. Nothing in this class watches a child's own size, scale, margin or gravity:
 * requestDoLayout marks the panel after such a change. VBox and HBox differ from their base only
 * in the type that init sets.
 */
#include "engine/core/Layout.h"

namespace engine {
namespace {

// The room a child takes in the panel after scaling, with the anchor its position refers to.
// Rotation is left out, so a turned child is stacked by its unturned size.
struct Box {
    float width;
    float height;
    Vec2 anchor;
};

Box boxOf(const Node& node) {
    const Size size = node.getContentSize();
    return {size.width * node.getScaleX(), size.height * node.getScaleY(), node.getAnchorPoint()};
}

} // namespace

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setLayoutType(Type type) {
    type_ = type;
    requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    requestDoLayout();
}

void Layout::doLayout() {
    // Cleared before the loop, so a request raised while children are being placed stays set for
    // the next draw.
    layoutDirty_ = false;
    if (type_ == Type::Absolute) {
        return;
    }
    const Size size = getContentSize();
    // y grows upward: a column starts at the full height and the cursor falls, a row starts at 0
    // and the cursor rises.
    float cursor = type_ == Type::Vertical ? size.height : 0;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // A child that is no widget keeps its position and takes no room. Visibility is not looked
        // at, so a hidden widget still holds its place.
        if (widget == nullptr) {
            continue;
        }
        const Box box = boxOf(*widget);
        const Margin& margin = widget->getLayoutMargin();
        const LinearGravity gravity = widget->getLayoutGravity();
        Vec2 position;
        if (type_ == Type::Vertical) {
            const float top = cursor - margin.top;
            // The position is where the anchor goes, so the part of the box above the anchor comes
            // off the top. Height 200, top margin 10, a box 50 high and anchor y 0.5 give top 190
            // and y 165; the cursor moves to 140 less the bottom margin.
            position.y = top - box.height * (1 - box.anchor.y);
            cursor = top - box.height - margin.bottom;
            // Centring ignores the side margins. A gravity meant for a row falls through to the
            // left edge.
            if (gravity == LinearGravity::CenterHorizontal) {
                position.x = (size.width - box.width) / 2 + box.width * box.anchor.x;
            } else if (gravity == LinearGravity::Right) {
                position.x = size.width - margin.right - box.width * (1 - box.anchor.x);
            } else {
                position.x = margin.left + box.width * box.anchor.x;
            }
        } else {
            const float left = cursor + margin.left;
            position.x = left + box.width * box.anchor.x;
            cursor = left + box.width + margin.right;
            if (gravity == LinearGravity::CenterVertical) {
                position.y = (size.height - box.height) / 2 + box.height * box.anchor.y;
            } else if (gravity == LinearGravity::Bottom) {
                position.y = margin.bottom + box.height * box.anchor.y;
            } else {
                // Gravities meant for a column end here too, at the top edge.
                position.y = size.height - margin.top - box.height * (1 - box.anchor.y);
            }
        }
        widget->setPosition(position);
    }
}

void Layout::copySpecialProperties(Widget* model) {
    // A model of another kind changes nothing. The setter, unlike a plain assignment, also marks
    // this panel for layout.
    if (auto* layout = dynamic_cast<Layout*>(model)) {
        setLayoutType(layout->type_);
        clipping_ = layout->clipping_;
    }
}

Rect Layout::worldClipRect() const {
    return getNodeToWorldTransform().apply(Rect{0, 0, getContentSize().width, getContentSize().height});
}

bool Layout::clipsOutHitTest(const Vec2& world) const {
    return clipping_ && !worldClipRect().containsPoint(world);
}

void Layout::visitContent(DrawContext& context, const AffineTransform& world, bool dirty, const Color4B& displayed) {
    // Must come before the children are visited: setPosition marks them dirty, and the visit below
    // then draws them in their new places in this same frame.
    if (layoutDirty_) {
        doLayout();
    }
    if (!clipping_) {
        Widget::visitContent(context, world, dirty, displayed);
        return;
    }
    // Holds until the end of the scope, so it covers the panel's own drawing as well as its
    // children. The world transform passed in saves a walk up the ancestors.
    const ScopedClip clip(context, world.apply(Rect{0, 0, getContentSize().width, getContentSize().height}));
    Widget::visitContent(context, world, dirty, displayed);
}

std::string Layout::describe() const {
    return "Layout " + Node::describe();
}

VBox* VBox::create() {
    return createAutoreleased<VBox>();
}

VBox* VBox::create(const Size& size) {
    VBox* box = create();
    if (box != nullptr) {
        box->setContentSize(size);
    }
    return box;
}

bool VBox::init() {
    if (!Layout::init()) {
        return false;
    }
    setLayoutType(Type::Vertical);
    return true;
}

HBox* HBox::create() {
    return createAutoreleased<HBox>();
}

HBox* HBox::create(const Size& size) {
    HBox* box = create();
    if (box != nullptr) {
        box->setContentSize(size);
    }
    return box;
}

bool HBox::init() {
    if (!Layout::init()) {
        return false;
    }
    setLayoutType(Type::Horizontal);
    return true;
}

} // namespace engine
