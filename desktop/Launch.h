#pragma once

#include "desktop/PlayerOptions.h"

#include <string>

namespace engine {
class DesktopHost;
class Scene;
} // namespace engine

// Resource roots (the --assets directories, then the built-in art pack and assets/), the writable
// directory and the font stand-ins the art-pack manifest names.
bool configureResources(const PlayerOptions& options, engine::DesktopHost& host, std::string& error);

// The player's start-up, run once the host is up: the game's start-up wiring, then the app delegate's
// launch as a phone runs it, with focus loss and return as the app's background and foreground. The
// first scene is the game's splash, or the gallery (--gallery) or the toolkit demo (--toolkit).
bool launch(const PlayerOptions& options, engine::DesktopHost& host, std::string& error);

// The toolkit demo (--toolkit) with the art pack's sheets loaded; null, with the reason, without them.
engine::Scene* createToolkitDemo(const PlayerOptions& options, std::string& error);

// The art-pack gallery as the running scene, without the game (benchmarks, display tests); the mouse
// wheel scrolls it.
bool launchGallery(const PlayerOptions& options, engine::DesktopHost& host, std::string& error);

// The game's design resolution for the view's frame, also set as the hub's screen metrics.
void applyDesignResolution();

// The manifest the options name, else "art/manifest.json" through the resource search.
std::string manifestPath(const PlayerOptions& options);
