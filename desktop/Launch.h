#pragma once

#include "desktop/PlayerOptions.h"

#include <string>

namespace engine {
class DesktopHost;
}

// Resource roots (the --assets directories, then the built-in art pack and assets/), the writable
// directory and the font stand-ins the art-pack manifest names.
bool configureResources(const PlayerOptions& options, engine::DesktopHost& host, std::string& error);

// The player's start-up, run once the host is up: it sets the design resolution and shows the first
// scene. Until the game's own launch exists this is the art-pack gallery; the game's app delegate
// takes its place here, with --gallery still showing the gallery.
bool launch(const PlayerOptions& options, engine::DesktopHost& host, std::string& error);

// The art-pack gallery as the running scene; the mouse wheel scrolls it.
bool launchGallery(const PlayerOptions& options, engine::DesktopHost& host, std::string& error);

// The design resolution 640 x 1024 with the policy the frame's proportions call for: a frame less than
// 1.5 times as high as wide keeps the design height, any other the design width.
void applyDesignResolution();

// The manifest the options name, else "art/manifest.json" through the resource search.
std::string manifestPath(const PlayerOptions& options);
