#pragma once

#include "engine/core/DrawList.h"

#include <cstdint>
#include <vector>

// Pictures and draw commands the renderer tests draw on every back end, so each compares the same scene.
namespace draw_patterns {

// Red in the first half, blue in the second: the left and right halves, or the top and bottom.
inline std::vector<uint8_t> blocks(int width, int height, bool leftRight) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool first = leftRight ? x < width / 2 : y < height / 2;
            rgba.insert(rgba.end(), {first ? uint8_t{255} : uint8_t{0}, 0, first ? uint8_t{0} : uint8_t{255}, 255});
        }
    }
    return rgba;
}

inline engine::DrawCommand& solid(engine::DrawList& list, engine::Rect quad, engine::Color4B color) {
    engine::DrawCommand& command = list.add(engine::DrawKind::Quad);
    command.quad = quad;
    command.color = color;
    return command;
}

} // namespace draw_patterns
