/*
 * Wires the game together before the host launches it. run() mostly stores factories and sources
 * that the hub picks up later, when the delegate's launch builds it, so everything here must be
 * installed before that launch. The delegate lives in a function-local owner, which end() or an
 * application-level reset empties.
 */
#include "app/AppStartup.h"

#include "app/AppEnvironment.h"
#include "app/BuildSettings.h"
#include "app/Game.h"
#include "board/UIBlockPuzzleNode.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "idle/Trillion.h"
#include "platform/AdsManager.h"
#include "platform/BridgeNotifications.h"
#include "platform/CommonFunction.h"
#include "scenes/SplashScene.h"
#include "services/DeviceClock.h"
#include "services/ServiceAddresses.h"
#include "storage/StorageIdentity.h"
#include "ui/NoticeLayer.h"
#include "ui/SmartText.h"

#include <memory>

namespace {

std::unique_ptr<AppDelegate>& delegate() {
    static std::unique_ptr<AppDelegate> owner;
    static const engine::ProcessState::Registration registration(
        "AppStartup delegate", engine::ResetRegistry::Level::Application, [] { owner.reset(); });
    return owner;
}

// The hub's init() reads the time server's endpoint from these addresses, so they have to be
// installed before the hub is first asked for.
ServiceAddresses buildServiceAddresses() {
    ServiceAddresses addresses;
    addresses.timeServiceBase = BuildSettings::TIME_SERVICE_BASE;
    addresses.timeServiceUser = BuildSettings::TIME_SERVICE_USER;
    addresses.timeServicePassword = BuildSettings::TIME_SERVICE_PASSWORD;
    addresses.reportServiceBase = BuildSettings::REPORT_SERVICE_BASE;
    addresses.reportServiceUser = BuildSettings::REPORT_SERVICE_USER;
    addresses.reportServicePassword = BuildSettings::REPORT_SERVICE_PASSWORD;
    addresses.houseAdBase = BuildSettings::HOUSE_AD_BASE;
    return addresses;
}

} // namespace

void AppStartup::run(AppDelegate::SceneFactory firstScene) {
    engine::Log::debug("main", "%s", HOOK_NAME);
    // Before anything reads the settings file or asks for the writable directory.
    StorageIdentity::install();
    // What the hub's game manager shows its banners with.
    Game::setNoticeViewFactory(NoticeLayer::factory());
    Game::setBoardViewFactory(UIBlockPuzzleNode::factory());
    // The function is handed over, not called. It is static and reads no hub state, so asking for
    // the language does not build the hub.
    AdsManager::setLanguageCodeSource(&Game::getLanguage);
    IdleModule::setFactory([] { return std::make_unique<Trillion>(&AppEnvironment::now); });
    ServiceAddresses::install(buildServiceAddresses());
    DeviceClock::install([] { return CommonFunction::getInstance().getCurrentTime(); });
    NotificationBridge::install(std::make_unique<BridgeNotifications>());
    // Layout files may name the toolkit's text widget.
    SmartText::registerClass();
    if (!firstScene) {
        firstScene = [] {
            return SplashScene::create();
        };
    }
    AppDelegate::setFirstSceneFactory(std::move(firstScene));
    // The old delegate is destroyed before the new one is constructed; the assignment alone would
    // let both exist for a moment.
    delegate().reset();
    delegate() = std::make_unique<AppDelegate>();
}

// Null before the first run(), after end() and after an application-level reset.
AppDelegate* AppStartup::getDelegate() {
    return delegate().get();
}

void AppStartup::end() {
    delegate().reset();
}
