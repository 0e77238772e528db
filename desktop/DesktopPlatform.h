#pragma once

#include "desktop/PlayerOptions.h"

#include <functional>
#include <memory>

namespace engine {
class DesktopHost;
class HttpClient;
} // namespace engine

// The platform services of a phone, for the player: the Java side's stand-in (ads by --ads), the
// local game services (scores and saved games in the writable folder), the message box, with a
// window the URL opener (xdg-open), and the network client only for the development server of
// --server: otherwise every request fails at once, as on a phone without a connection. The N key lists
// the scheduled notifications. Call it before the game's start-up, once the host is up.
void installDesktopPlatform(const PlayerOptions& options, engine::DesktopHost& host);
// Takes the stand-in, the game services and the key out again (tests).
void uninstallDesktopPlatform();

// Makes the client for the development server of --server in place of libcurl's own (the explorer
// times its replies); null: libcurl's own. Set it before installDesktopPlatform.
using ServerClientFactory = std::function<std::unique_ptr<engine::HttpClient>()>;
void setServerClientFactory(ServerClientFactory factory);
