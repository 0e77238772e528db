/*
 * Wires the game to the Android host in two stages. At library load it binds the natives and
 * leaves the host a start and an end hook; when the start hook fires, the language source and the
 * plug-in factory are set and the native start-up runs. With no first scene, the start hook goes
 * by way of kobaru_app_init, which calls start with an empty factory.
 */
#include "AndroidApp.h"

#include "JavaGameServices.h"

#include "app/AppEnvironment.h"
#include "app/AppStartup.h"
#include "app/Game.h"
#include "engine/android/HostNatives.h"
#include "platform/BridgeNatives.h"
#include "services/DeviceLanguage.h"

extern "C" JNIEXPORT void kobaru_app_init(JNIEnv* env);

jint AndroidApp::onLoad(JavaVM* vm, AppDelegate::SceneFactory firstScene) {
    const jint version = BridgeNatives::onLoad(vm);
    engine::HostNatives::onLoad(vm, hooks(std::move(firstScene)));
    // A failed bind needs no handling here: JavaGameServices::create then returns null.
    JavaGameServices::bindNatives(engine::HostNatives::environment());
    return version;
}

void AndroidApp::start(AppDelegate::SceneFactory firstScene) {
    // The phone's language, not the desktop's environment variables.
    AppEnvironment::setDeviceLanguageSource(
        [] { return DeviceLanguage::codeForLanguageTag(engine::AndroidHost::getInstance().languageTag()); });
    // The store's game services through the app's Java side; the desktop's local leaderboard is not
    // in this library.
    Game::setPluginFactory([] {
        Game::Plugins plugins;
        plugins.gameServices = JavaGameServices::create(engine::HostNatives::environment());
        return plugins;
    });
    // Last, so that both are set before start-up code can ask for them.
    AppStartup::run(std::move(firstScene));
}

engine::AndroidHost::AppHooks AndroidApp::hooks(AppDelegate::SceneFactory firstScene) {
    engine::AndroidHost::AppHooks hooks;
    if (firstScene) {
        hooks.start = [firstScene] {
            start(firstScene);
        };
    } else {
        hooks.start = [] {
            kobaru_app_init(engine::HostNatives::environment());
        };
    }
    hooks.end = [] {
        AppStartup::end();
    };
    return hooks;
}
