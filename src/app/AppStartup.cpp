#include "app/AppStartup.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "app/ShellServices.h"
#include "board/UIBlockPuzzleNode.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "idle/Trillion.h"
#include "platform/AdsManager.h"
#include "storage/StorageIdentity.h"
#include "ui/NoticeLayer.h"

#include <memory>

namespace {

std::unique_ptr<AppDelegate>& delegate() {
    static std::unique_ptr<AppDelegate> owner;
    static const engine::ProcessState::Registration registration(
        "AppStartup delegate", engine::ResetRegistry::Level::Application, [] { owner.reset(); });
    return owner;
}

AdsManager::Market adMarket(ShellServices::AdMarket market) {
    switch (market) {
    case ShellServices::AdMarket::JAPAN:
        return AdsManager::Market::JAPAN;
    case ShellServices::AdMarket::CHINA:
        return AdsManager::Market::CHINA;
    case ShellServices::AdMarket::DEFAULT:
        break;
    }
    return AdsManager::Market::DEFAULT;
}

// The ad manager's entries only: the other modules set theirs beside them.
void installAdServices() {
    AdsManager::setLanguageCodeSource(&Game::getLanguage);
    ShellServices& services = ShellServices::get();
    services.configureAdNetworks = [](ShellServices::AdMarket market) {
        AdsManager::getInstance().configureNetworks(adMarket(market));
    };
    services.mayPauseAds = [] {
        AdsManager::getInstance().mayPause();
    };
    services.pauseAds = [] {
        AdsManager::getInstance().pause();
    };
    services.resumeAds = [] {
        AdsManager::getInstance().resume();
    };
    services.isInterstitialPaused = [] {
        return AdsManager::getInstance().isInterstitialPaused();
    };
    services.showInterstitialAdmob = [](const std::string& adUnit, bool forced) {
        AdsManager::getInstance().showInterstitialAdmob(adUnit, forced);
    };
    services.showInterstitialImobile = [](const std::string& spotId, bool forced) {
        AdsManager::getInstance().showInterstitialImobile(spotId, forced);
    };
}

} // namespace

void AppStartup::run(AppDelegate::SceneFactory firstScene) {
    engine::Log::debug("main", "%s", HOOK_NAME);
    // Before anything reads the settings file or asks for the writable directory.
    StorageIdentity::install();
    // What the hub's game manager shows its banners with.
    Game::setNoticeViewFactory(NoticeLayer::factory());
    Game::setBoardViewFactory(UIBlockPuzzleNode::factory());
    installAdServices();
    IdleModule::setFactory([] { return std::make_unique<Trillion>(&AppEnvironment::now); });
    AppDelegate::setFirstSceneFactory(std::move(firstScene));
    delegate().reset();
    delegate() = std::make_unique<AppDelegate>();
}

AppDelegate* AppStartup::getDelegate() {
    return delegate().get();
}

void AppStartup::end() {
    delegate().reset();
}
