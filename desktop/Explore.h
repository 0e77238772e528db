#pragma once

#include "desktop/PlayerOptions.h"

namespace engine {
class DesktopHost;
}

// --explore --seed S --minutes M: the launched game played headless by seeded random steps (taps on
// visible buttons and anywhere, swipes, drags, pinches, the back key, trips to the background, frame
// stalls, language switches through the menu, ad networks that fail or have nothing, and kills of
// the whole player, which starts again on the same save and goes on).
// Every step goes to a log that --replay FILE plays again exactly.
//
// Checked all the time: the save parses and its progress only moves as the rules allow, no picture
// is missing, no text leaves its area, the live nodes return to their level at each new game, and no
// screen is a dead end: after 10 s in which nothing a player could act on changed, visible buttons
// and the back key must lead to the title or a board in play within a bounded number of steps.
// A failure writes the replay and a screenshot into the working directory and exits 1.
//
// A kill is a real one: the process replaces itself with a new player (exec), which leaves nothing
// to clean up or to save, as SIGKILL would; the new player reads the log to go on.
int runExplore(const PlayerOptions& options, engine::DesktopHost& host, int argc, char** argv);
