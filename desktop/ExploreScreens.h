#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Widget;
class Node;
} // namespace engine

// What the explorer sees of the running game, as a player's eyes would: which screen is up (by the
// tour's names), which buttons a finger could press, and a fingerprint of everything a player can act
// on, which stands still on a screen that ignores its input.
namespace ExploreScreens {

// The tour's name of the screen in front, or the scene's kind when the tour has no name for it.
std::string screenName();

struct VisibleButton {
    // A button, or a touchable widget of the Java side's dialog.
    const engine::Widget* button;
    engine::Vec2 centre;
    // The button's name, else its parent's, else "unnamed".
    std::string name;
};

// Every button of the running scene a finger could press now: enabled, its centre on the screen, not
// cut off by a list and under no widget drawn above it (a page's backdrop, a dialog's blocker); in
// draw order, the topmost last.
std::vector<VisibleButton> visibleButtons();

// The screen, its buttons and their places, the board's cells and score and the stand-in's ad:
// changes whenever a step changes anything the player could act on, and only then (looping
// decorations leave it alone).
uint64_t fingerprint();

// The board's levels in row-major order, 0 for an empty cell; empty without a board.
std::vector<int> boardLevels();

// Pieces on the board; 0 without a game scene.
int pieceCount();

// Directions (GameConstant::MoveDirection) the board would move in now; empty without a game scene.
std::vector<int> movableDirections();

// Where a swipe on the board starts; false without a game scene.
bool boardCentre(engine::Vec2& centre);

bool atTitle();
// The loading scene of a game that goes on from the one a killed or quit player kept.
bool resumingAKeptGame();
// A game scene whose board is in play (not over), which a swipe could move.
bool boardInPlay();

} // namespace ExploreScreens
