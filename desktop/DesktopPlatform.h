#pragma once

#include "desktop/PlayerOptions.h"

namespace engine {
class DesktopHost;
}

// The platform services of a phone, for the player: the Java side's stand-in (ads by --ads), the
// local game services (scores and saved games in the writable folder), the message box, and with a
// window the network client and the URL opener (xdg-open); a headless player stays offline and opens
// nothing. The N key lists the scheduled notifications. Call it before the game's start-up, once the
// host is up.
void installDesktopPlatform(const PlayerOptions& options, engine::DesktopHost& host);
// Takes the stand-in, the game services and the key out again (tests).
void uninstallDesktopPlatform();
