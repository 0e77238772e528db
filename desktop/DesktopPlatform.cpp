/*
 * Puts desktop replacements for the phone's services into the global hooks of the game and engine,
 * and takes some of them out again. Two function-local statics carry state between calls: the
 * maker of the server client and the watch on the notification key. The maker is read once, during
 * installation, so setting it later has no effect on the client already chosen.
 */
#include "desktop/DesktopPlatform.h"

#include "desktop/OfflineHttpClient.h"
#include "desktop/standin/DesktopJavaSide.h"
#include "desktop/standin/DesktopPlugins.h"

#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/UrlOpener.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/DesktopUrlOpener.h"
#include "engine/desktop/NetworkModule.h"
#include "engine/desktop/SdlKeyWatch.h"
#include "engine/desktop/SdlMessageBox.h"

#include <SDL.h>

#include <memory>

namespace {

ServerClientFactory& serverClientFactory() {
    static ServerClientFactory factory;
    return factory;
}

std::unique_ptr<engine::SdlKeyWatch>& notificationKey() {
    static std::unique_ptr<engine::SdlKeyWatch> watch;
    return watch;
}

// Any name other than "fail" or "none", an empty or misspelt one included, gives normal ads.
AdStandIn::Mode adMode(const std::string& name) {
    if (name == "fail") {
        return AdStandIn::Mode::Fail;
    }
    return name == "none" ? AdStandIn::Mode::None : AdStandIn::Mode::Normal;
}

} // namespace

void installDesktopPlatform(const PlayerOptions& options, engine::DesktopHost& host) {
    DesktopJavaSide::Options standIn;
    standIn.ads = adMode(options.ads);
    standIn.packageName = KOBARU_PACKAGE_NAME;
    standIn.packageVersion = KOBARU_PACKAGE_VERSION;
    // Holds the host by reference, so the host must outlive every use of this callback.
    standIn.quit = [&host] {
        host.requestQuit();
    };
    DesktopJavaSide& javaSide = DesktopJavaSide::install(standIn);
    Game::setPluginFactory(desktopPlugins);
    notificationKey() = std::make_unique<engine::SdlKeyWatch>(SDLK_n, [&javaSide] { javaSide.listNotifications(); });

    engine::installSdlMessageBox(!host.headless());
    // Only a development server named on the command line is ever asked.
    std::unique_ptr<engine::HttpClient> network;
    if (!options.server.empty()) {
        network = serverClientFactory() ? serverClientFactory()() : engine::loadNetworkClient();
    }
    // Null here means that no server was named or that the maker returned no client; both end in
    // the offline client.
    if (network) {
        engine::HttpClient::install(std::move(network));
    } else {
        engine::HttpClient::install(std::make_unique<OfflineHttpClient>());
        engine::Log::info("desktop", "offline: no request leaves the player (--server URL names a development server)");
    }
    if (host.headless()) {
        engine::UrlOpener::reset();
        engine::Log::info("desktop", "headless: no page opens");
        return;
    }
    engine::DesktopUrlOpener::install();
}

void setServerClientFactory(ServerClientFactory factory) {
    serverClientFactory() = std::move(factory);
}

void uninstallDesktopPlatform() {
    Game::setPluginFactory(nullptr);
    // The key's callback refers to the Java side, so the watch goes before the object it calls.
    notificationKey().reset();
    DesktopJavaSide::uninstall();
    engine::MessageBox::reset();
}
