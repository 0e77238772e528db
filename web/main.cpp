// The game in a browser page: the engine's web host with the desktop's stand-ins for the app's
// Java side (placeholder ads, notifications in memory, local leaderboard).
#include "app/AppEnvironment.h"
#include "app/AppStartup.h"
#include "app/Game.h"
#include "desktop/OfflineHttpClient.h"
#include "desktop/standin/DesktopJavaSide.h"
#include "desktop/standin/DesktopPlugins.h"
#include "model/GameRandom.h"
#include "services/DeviceLanguage.h"
#include "web/FontStandIns.h"

#include "engine/core/HttpClient.h"
#include "engine/core/UrlOpener.h"
#include "engine/text/FreeTypeFonts.h"
#include "engine/web/WebHost.h"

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

} // namespace

int main() {
    DesktopJavaSide::Options standIn;
    standIn.packageName = KOBARU_PACKAGE_NAME;
    standIn.packageVersion = KOBARU_PACKAGE_VERSION;
    DesktopJavaSide::install(standIn);
    Game::setPluginFactory(desktopPlugins);
    // The page makes no request of its own yet: every one fails at once, as on a phone offline.
    engine::HttpClient::install(std::make_unique<OfflineHttpClient>());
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
    engine::WebHost::getInstance().run(config, {[] {
                                           setFontStandIns(engine::WebHost::getInstance().fonts()->resolver());
                                           AppStartup::run();
                                       }});
    return 0;
}
