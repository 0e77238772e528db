/*
 * Brackets the drawing of its children with stencil commands. The stencil node is held outside the
 * child list, so each lifecycle call is passed on to it by hand. When drawing, the stencil is
 * visited first as a mask, then the children are visited at a stencil depth one higher, which lets
 * clipping nodes nest. Without a stencil it draws like a plain node.
 */
#include "engine/core/ClippingNode.h"

#include "engine/core/Log.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // A parent would also drive the node's enter and exit calls, so such a node is refused and the
    // current stencil stays.
    if (stencil != nullptr && stencil->getParent() != nullptr) {
        Log::error("engine", "a stencil must not have a parent");
        return;
    }
    // The old stencil must leave before the assignment, which may drop the last reference to it.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    // A stencil set while this node is running has missed its enter calls, so it gets both now.
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) {
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving mirrors entering: the stencil goes before the node itself, whereas on entry it comes
    // after.
    if (stencil_) {
        stencil_->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                                const Color4B& displayed) {
    if (!stencil_) {
        Node::visitContent(context, world, dirty, displayed);
        return;
    }
    // An outermost clipping node uses depth 1, and one among its children uses 2.
    const uint8_t depth = static_cast<uint8_t>(context.stencilDepth + 1);
    DrawCommand& begin = context.add(DrawKind::BeginStencil, this);
    begin.stencilDepth = depth;
    begin.alphaThreshold = alphaThreshold_;
    begin.transform = world;

    const bool wasMask = context.stencilMask;
    context.stencilMask = true;
    // Default inherited values keep this node's displayed colour and opacity out of the mask.
    stencil_->visit(context, world, dirty, Inherited{});
    // Restores the earlier value instead of false, because this node may itself be part of another
    // stencil.
    context.stencilMask = wasMask;

    // Raised only after the stencil's visit, so the mask itself is drawn at the outer depth.
    context.stencilDepth = depth;
    context.add(DrawKind::BeginClipped, this).stencilDepth = depth;
    Node::visitContent(context, world, dirty, displayed);
    context.stencilDepth = static_cast<uint8_t>(depth - 1);
    context.add(DrawKind::EndStencil, this).stencilDepth = depth;
}

std::string ClippingNode::describe() const {
    return "ClippingNode " + Node::describe();
}

} // namespace engine
