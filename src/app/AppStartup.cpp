#include "app/AppStartup.h"

#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "scenes/SplashScene.h"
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

} // namespace

void AppStartup::run(AppDelegate::SceneFactory firstScene) {
    engine::Log::debug("main", "%s", HOOK_NAME);
    // Before anything reads the settings file or asks for the writable directory.
    StorageIdentity::install();
    // What the hub's game manager shows its banners with.
    Game::setNoticeViewFactory(NoticeLayer::factory());
    if (!firstScene) {
        firstScene = [] {
            return SplashScene::create();
        };
    }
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
