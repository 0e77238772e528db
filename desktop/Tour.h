#pragma once

#include "desktop/PlayerOptions.h"

namespace engine {
class DesktopHost;
}

// --tour DIR: the real game driven headless through its screens by taps on their buttons, one PNG per
// screen and language in DIR ("title-en.png") and a contact sheet per language ("contact-sheet-en.png").
// Exit status 1, with the screen and the names, when a screen cannot be reached or asks for a picture
// that is not there.
int runTour(const PlayerOptions& options, engine::DesktopHost& host);

// --tour with --lang all: each language's tour in a player process of its own, so that no setting or
// cache carries over from one language to the next. The first failing language's status.
int runTourInEachLanguage(int argc, char** argv);
