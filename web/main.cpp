// The game in a browser page: the engine's web host with the desktop's stand-ins for the app's
// Java side (placeholder ads, notifications in memory, local leaderboard).
#include "app/AppEnvironment.h"
#include "app/AppStartup.h"
#include "app/Game.h"
#include "desktop/OfflineHttpClient.h"
#include "desktop/standin/AdStandIn.h"
#include "desktop/standin/DesktopJavaSide.h"
#include "desktop/standin/DesktopPlugins.h"
#include "model/GameRandom.h"
#include "services/DeviceLanguage.h"
#include "services/ServiceAddresses.h"
#include "web/FontStandIns.h"
#include "web/PageStandIns.h"

#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "engine/text/FreeTypeFonts.h"
#include "engine/web/FetchHttpClient.h"
#include "engine/web/WebHost.h"
#include "engine/web/WebOverlay.h"

#include <emscripten.h>

#include <memory>
#include <string>

namespace {

// clang-format off
EM_JS(char*, kobaruBrowserLanguage, (), {
    var tag = navigator.language || "en";
    var size = lengthBytesUTF8(tag) + 1;
    var text = _malloc(size);
    stringToUTF8(tag, text, size);
    return text;
});

// A page address ending in ?seed=N plays the same games every time (the browser tests); -1 otherwise.
EM_JS(double, kobaruSeedFromAddress, (), {
    var seed = new URLSearchParams(location.search).get("seed");
    return seed !== null && /^[0-9]{1,9}$/.test(seed) ? Number(seed) : -1;
});

// ?ads=fail makes the stand-in's rewarded videos fail, ?ads=none leaves every ad unready (the browser
// tests reach the game's own failure paths); 0 for normal ads otherwise.
EM_JS(int, kobaruAdsFromAddress, (), {
    var ads = new URLSearchParams(location.search).get("ads");
    var mode = ["normal", "fail", "none"].indexOf(ads);
    if (ads !== null && mode < 0) { console.warn("W/web: ?ads= is normal, fail or none; normal"); }
    return Math.max(mode, 0);
});

// ?server=http://127.0.0.1:PORT points the game's web services at a development server; only a
// loopback one, since the services' credentials go with every request. Empty otherwise.
EM_JS(char*, kobaruServerFromAddress, (), {
    var named = new URLSearchParams(location.search).get("server");
    var origin = "";
    try {
        var url = new URL(named);
        var loopback = ["127.0.0.1", "localhost", "[::1]"].indexOf(url.hostname) >= 0;
        origin = loopback && /^https?:$/.test(url.protocol) ? url.origin : "";
    } catch (error) {}
    if (named !== null && origin === "") { console.warn("W/web: ?server= names no loopback address; offline"); }
    var size = lengthBytesUTF8(origin) + 1;
    var text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});

EM_JS(int, kobaruOpenInNewTab, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener") !== null ? 1 : 0;
});
// clang-format on

std::string browserLanguage() {
    char* raw = kobaruBrowserLanguage();
    std::string tag = raw != nullptr ? raw : "en";
    free(raw);
    return tag;
}

AdStandIn::Mode adsFromAddress() {
    switch (kobaruAdsFromAddress()) {
    case 1:
        return AdStandIn::Mode::Fail;
    case 2:
        return AdStandIn::Mode::None;
    default:
        return AdStandIn::Mode::Normal;
    }
}

std::string serverFromAddress() {
    char* raw = kobaruServerFromAddress();
    std::string origin = raw != nullptr ? raw : "";
    free(raw);
    return origin;
}

} // namespace

int main() {
    DesktopJavaSide::Options standIn;
    standIn.packageName = KOBARU_PACKAGE_NAME;
    standIn.packageVersion = KOBARU_PACKAGE_VERSION;
    standIn.share = shareAsDownload;
    standIn.alert = alertAsBox;
    standIn.ads = adsFromAddress();
    DesktopJavaSide::install(standIn);
    engine::WebOverlay::installAsMessageBox();
    Game::setPluginFactory(desktopPlugins);
    // Without a development server every request fails at once, as on a phone offline.
    const std::string server = serverFromAddress();
    if (server.empty()) {
        engine::HttpClient::install(std::make_unique<OfflineHttpClient>());
    } else {
        engine::HttpClient::install(std::make_unique<engine::FetchHttpClient>());
    }
    engine::UrlOpener::install([](const std::string& url) { return kobaruOpenInNewTab(url.c_str()) != 0; });
    AppEnvironment::setDeviceLanguageSource(
        [] { return DeviceLanguage::codeForLanguageTag(engine::WebHost::getInstance().languageTag()); });

    if (const double seed = kobaruSeedFromAddress(); seed >= 0) {
        GameRandom::seed(static_cast<long>(seed));
    }

    engine::WebHostConfig config;
    config.resourceRoots = {"/pack/", "/assets/", "/web/"};
    config.savesDir = "/saves/";
    config.languageTag = browserLanguage();
    engine::WebHost::getInstance().run(config, {[server] {
                                           setFontStandIns(engine::WebHost::getInstance().fonts()->resolver());
                                           AppStartup::run();
                                           if (!server.empty()) {
                                               ServiceAddresses::install(ServiceAddresses::get().pointedAt(server));
                                               engine::Log::info("web", "web services at %s", server.c_str());
                                           }
                                       }});
    return 0;
}
