#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

// The hub of the game. The screen metrics are computed once when the hub is constructed and read by
// every scene and popup.
class Game {
public:
    static const engine::Size SCREEN_BASE_SIZE; // always 640 x 960
    static engine::Size SCREEN_SIZE;            // visible origin + visible size: the top-right corner
    static engine::Vec2 SCREEN_CENTER;          // visible origin + half the visible size
    static engine::Size SCREEN_GL_SIZE;         // frame size of the view in device pixels
};
