#pragma once

#include "app/HubSandbox.h"

#include "app/AppStartup.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/Node.h"
#include "engine/core/UserDefault.h"
#include "model/GameManager.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"

#include <memory>
#include <string>
#include <vector>

// The bridge calls the scenes make, recorded in the hub sandbox's shared log.
class SceneBridge : public RecordingBridge {
public:
    void grantNotificationsPermission() override { sharedLog->push_back("bridge.grantNotificationsPermission"); }
    bool isWebViewVisible() override { return webViewVisible; }
    void hideWebView() override {
        sharedLog->push_back("bridge.hideWebView");
        webViewVisible = false;
    }
    bool isUrlPreLoaded() override { return false; }
    void openUrl(const std::string& url, bool inApp) override {
        sharedLog->push_back("bridge.openUrl(" + url + (inApp ? "|in app)" : ")"));
    }

    bool webViewVisible = false;
};

// The hub sandbox with what the game's screens need: the placeholder art pack in front of the shipped
// assets, an audio engine that records and the scenes' bridge calls (the ad manager's among them) as
// "bridge.NAME" in the shared log. Frames of a missing sheet or file show in
// missingAssets().
class GameFlowSandbox {
public:
    struct Options {
        engine::Size frameSize{640, 1024};
        bool artPack = true;
    };

    GameFlowSandbox() : GameFlowSandbox(Options{}) {}
    explicit GameFlowSandbox(const Options& options) : hub_(options.frameSize) {
        std::vector<std::string> roots{rig().tempDir()};
        if (options.artPack) {
            roots.emplace_back(KOBARU_ART_PACK_DIR);
        }
        roots.emplace_back(KOBARU_SOURCE_DIR "/assets");
        engine::FileUtils::getInstance().setResourceRoots(roots);
        bridge.sharedLog = &hub_.log;
        CommonFunction::setInstance(&bridge);
        auto recording = std::make_unique<engine::HeadlessAudioEngine>();
        sounds_ = recording.get();
        engine::AudioEngine::install(std::move(recording));
        AudioManager::destroyInstance();
    }
    GameFlowSandbox(const GameFlowSandbox&) = delete;
    GameFlowSandbox& operator=(const GameFlowSandbox&) = delete;

    HubSandbox& hub() { return hub_; }
    SceneRig& rig() { return hub_.rig(); }
    GameManager& game() { return *hub_.hub().getGameManager(); }
    const engine::HeadlessAudioEngine& sounds() const { return *sounds_; }
    std::vector<std::string> logged(const std::string& prefix) const { return hub_.logged(prefix); }
    std::vector<std::string> requested(const std::string& tag) const { return hub_.requested(tag); }
    void clearLog() { hub_.log.clear(); }

    // The app's own start: the splash as the first scene, then the delegate's launch.
    void launch() {
        AppStartup::run();
        AppStartup::getDelegate()->applicationDidFinishLaunching();
        rig().step();
    }
    // Runs the splash's work and its three seconds, and the fade to the title.
    void launchToTitle() {
        launch();
        rig().advance(3.4);
    }

    // A tap on the centre of the node's content.
    void tapNode(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        rig().tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    template <typename T> T* running() { return dynamic_cast<T*>(rig().scene()); }

    // Forgets the hub and everything in memory and builds them again from the same settings file.
    void restart() {
        rig().director().reset();
        Game::destroyInstance();
        LocaleManager::destroyInstance();
        AudioManager::destroyInstance();
        engine::UserDefault::getInstance().setFilePath(rig().tempDir() + "settings.txt");
    }

    // Declared before the sandbox, so that it outlives every call the sandbox's shutdown makes.
    SceneBridge bridge;

private:
    HubSandbox hub_;
    engine::HeadlessAudioEngine* sounds_ = nullptr;
};
