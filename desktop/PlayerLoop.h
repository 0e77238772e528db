#pragma once

#include "desktop/PlayerOptions.h"

namespace engine {
class DesktopHost;
class InputScript;
} // namespace engine

// Runs the frame loop until the player ends; returns the exit status: 1 when a screenshot that was
// asked for (--screenshot, a script step, F12) is not on disk, else 0.
//
// Windowed: real time, until the window closes (or a script quits); a screenshot at --after (3 s
// when not given).
// Headless: fixed 1/60 s steps; after --after seconds (3 when not given) the screenshot is written
// and the player ends, unless a script is still running, which then decides.
// With --autoplay --speed X each frame advances X times its time (GameSpeed); headless the clock
// counts that game time.
// Script times count from the start on the loop's own clock, which keeps running while the app is
// in the background.
int runPlayer(engine::DesktopHost& host, const PlayerOptions& options, engine::InputScript* script);

// --bench: frame times on the gallery, on 300 animated sprites and over a whole game in play, printed
// to stdout.
int runBench(engine::DesktopHost& host, const PlayerOptions& options);
