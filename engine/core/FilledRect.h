#pragma once

#include "engine/core/Node.h"

namespace engine {

// A rectangle of one colour over the content size (colour and opacity from the node). Anchor (0, 0).
class FilledRect : public Node {
public:
    static FilledRect* create(const Size& size, const Color4B& color);
    using Node::init;
    bool init(const Size& size, const Color4B& color);

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
};

} // namespace engine
