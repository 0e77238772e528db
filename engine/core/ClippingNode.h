#pragma once

#include "engine/core/Node.h"

namespace engine {

// Draws its children only where its stencil node draws. The stencil is not a child, but it enters,
// exits and is cleaned up with the clipping node, so its actions run. An alpha threshold >= 1 takes
// every drawn pixel of the stencil (whole picture rectangles); below 1 only pixels whose alpha is
// greater. Hit tests are not clipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);
    ~ClippingNode() override;
    using Node::init;
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    std::string describe() const override;

    ClippingNode() = default;

protected:
    void visitContent(DrawContext& context, const AffineTransform& world, bool dirty,
                      const Color4B& displayed) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

} // namespace engine
