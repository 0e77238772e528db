/*
 * Fills a node's content rectangle with a single colour. Creation splits that colour into the
 * node's colour and opacity, while drawing emits one quad in the colour handed down for the frame,
 * not the stored one.
 */
#include "desktop/SolidRect.h"

SolidRect* SolidRect::create(const engine::Size& size, const engine::Color4B& color) {
    return engine::createAutoreleased<SolidRect>(size, color);
}

bool SolidRect::init(const engine::Size& size, const engine::Color4B& color) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void SolidRect::draw(engine::DrawContext& context, const engine::AffineTransform& world,
                     const engine::Color4B& displayed) {
    engine::DrawCommand& command = context.add(engine::DrawKind::Quad, this);
    command.quad = {{0, 0}, getContentSize()};
    command.transform = world;
    command.color = displayed;
}
