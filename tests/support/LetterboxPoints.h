#pragma once

#include "engine/core/Node.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <algorithm>

// Where a point of a screen laid out for `layout` shows in `frame`: the whole layout at one scale,
// centred, in pixels from the frame's top-left.
inline engine::Vec2 shownAt(engine::Vec2 design, engine::Size layout, engine::Size frame) {
    const float scale = std::min(frame.width / layout.width, frame.height / layout.height);
    const engine::Vec2 origin{(frame.width - layout.width * scale) / 2, (frame.height - layout.height * scale) / 2};
    return {origin.x + design.x * scale, origin.y + (layout.height - design.y) * scale};
}

inline engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}
