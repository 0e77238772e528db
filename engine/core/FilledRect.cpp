/*
 * Builds a node that fills its content size with one colour: init stores size, colour and opacity
 * in the node, and draw emits a single quad in local coordinates, coloured by the displayed colour
 * it is given.
 */
#include "engine/core/FilledRect.h"

namespace engine {

FilledRect* FilledRect::create(const Size& size, const Color4B& color) {
    return createAutoreleased<FilledRect>(size, color);
}

bool FilledRect::init(const Size& size, const Color4B& color) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void FilledRect::draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) {
    DrawCommand& command = context.add(DrawKind::Quad, this);
    command.quad = {{0, 0}, getContentSize()};
    command.transform = world;
    command.color = displayed;
}

} // namespace engine
