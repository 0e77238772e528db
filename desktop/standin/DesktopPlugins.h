#pragma once

#include "app/Game.h"

// The desktop's plug-ins for the hub: the local game services, keeping their scores and saved games
// in the writable directory, and neither a rating prompt nor a social login.
Game::Plugins desktopPlugins();
