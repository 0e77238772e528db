#pragma once

#include "engine/core/Node.h"

// A rectangle of one colour over the content size (colour and opacity from the node). Anchor (0, 0).
class SolidRect : public engine::Node {
public:
    static SolidRect* create(const engine::Size& size, const engine::Color4B& color);
    using engine::Node::init;
    bool init(const engine::Size& size, const engine::Color4B& color);

    void draw(engine::DrawContext& context, const engine::AffineTransform& world,
              const engine::Color4B& displayed) override;
};
