#pragma once

// How the build behaves. Launch sets RELEASE; the debug modes only show the frame statistics.
enum class GameMode : int {
    CHEAT = 0,
    DEBUG = 1,
    DEBUG_CHEAT = 2,
    HINT = 3,
    RELEASE = 4,
    UNKNOWN = 5, // and every value above
};
