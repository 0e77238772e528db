#pragma once

#include "desktop/PlayerOptions.h"

namespace engine {
class DesktopHost;
}

// --autoplay --headless --games N: the launched game played by the simulator's greedy policy through
// its input, in fixed 1/60 s steps as fast as they go, until N games are over; --speed X draws one
// frame in X steps. Prints a line after each game (its frames, the live nodes and textures, the
// resident memory), then games per minute, the resident memory (peak, after the 20th game, final)
// and the missing pictures. Fails (1) when a game ends with more nodes or textures than the one
// before it settled at, when a picture is missing, when the final memory is more than 5 % above the
// value after game 20, or when a game never ends.
int runAutoplaySoak(engine::DesktopHost& host, const PlayerOptions& options);
