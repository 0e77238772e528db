#pragma once

#include "desktop/FrameBench.h"
#include "desktop/PlayerOptions.h"

#include <string>

namespace engine {
class DesktopHost;
}

// The game as a player starts it (splash, title, game select, loading), played by the simulator's
// greedy policy through its input, the game and the policy seeded by --seed, on a fresh save in a
// temporary writable directory (removed at the end: the player's own save is never touched). Every
// frame of the first whole game in the game scene is timed, from the box opening through the game
// over, the toppings and the result page to the play-again tap, finishFrame included. Ends the
// director's scene. False, with the reason, when the game does not launch, never reaches the game
// scene or the game does not end.
bool timeGameInPlay(engine::DesktopHost& host, const PlayerOptions& options, const std::function<void()>& finishFrame,
                    FrameTimes& times, std::string& error);
