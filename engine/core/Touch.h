#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// One finger, in design units (y up).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 startLocation;
    Vec2 previousLocation;

    Vec2 getDelta() const { return location - previousLocation; }
};

// Key codes of keyboard events. The device back key (Escape on the desktop) is 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
    // Desktop only: the arrow keys and R of the player's demos.
    ArrowUp = 100,
    ArrowDown = 101,
    ArrowLeft = 102,
    ArrowRight = 103,
    R = 118,
};

} // namespace engine
