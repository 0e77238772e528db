/*
 * Sets up the resource search and puts the first scene on screen. configureResources runs its
 * steps in a fixed order, because the default manifest is itself found through the roots it sets.
 * The scene creators share one pattern: read the manifest, load its sheets, build the scene, and
 * on failure return null with the reason in error. launch passes one of them to the app delegate
 * as a factory, or none for the splash, and treats a launch without a running scene as failed.
 * launchGallery bypasses the delegate and hands its scene straight to the director.
 */
#include "desktop/Launch.h"

#include "app/AppStartup.h"
#include "app/Game.h"
#include "app/ScreenMetrics.h"
#include "model/GameManager.h"
#include "scenes/GameScene.h"

#include "desktop/ArtPackCatalogue.h"
#include "desktop/BoardDemoScene.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/GalleryScene.h"
#include "desktop/ToolkitDemoScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopHost.h"
#include "services/ServiceAddresses.h"

namespace {

// Design units per wheel notch: about half a gallery row.
constexpr float kWheelStep = 100;

// The order matters: the art pack comes before the assets, and both follow the --assets roots.
std::vector<std::string> builtInRoots() {
    return {KOBARU_ART_PACK_ROOT, KOBARU_ASSETS_ROOT};
}

} // namespace

// An empty result means that no manifest was found, and callers test for it before loading. A path
// given by --manifest is returned as it stands, without a search or a check that it exists.
std::string manifestPath(const PlayerOptions& options) {
    return options.manifest.empty() ? engine::FileUtils::getInstance().fullPathForFilename("art/manifest.json")
                                    : options.manifest;
}

bool configureResources(const PlayerOptions& options, engine::DesktopHost& host, std::string& error) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> roots = options.assetRoots;
    for (const std::string& root : builtInRoots()) {
        roots.push_back(root);
    }
    // Has to come before manifestPath and the game_data.json lookup below, since both search these
    // roots.
    files.setResourceRoots(roots);
    if (!options.writablePath.empty()) {
        files.setWritablePath(options.writablePath);
    }
    const std::string manifest = manifestPath(options);
    artpack::ArtPackPlan plan;
    if (manifest.empty() || !loadArtPackPlan(manifest, files.fullPathForFilename("data/game_data.json"), plan, error)) {
        // Without the manifest the fonts fall back to the default face; the gallery reports the error.
        engine::Log::warn("desktop", "no font stand-ins: %s",
                          manifest.empty() ? "no art-pack manifest" : error.c_str());
        // The loader may have left its reason here; a true result must not carry one.
        error.clear();
        return true;
    }
    for (const artpack::Font& font : plan.fonts) {
        host.fonts().resolver().setStandIn(font.name, font.standIn);
        for (const auto& [language, family] : font.languageStandIns) {
            host.fonts().resolver().setStandIn(font.name, family, language);
        }
    }
    return true;
}

// Does nothing when the director has no view yet, so the hub's metrics then stay as they were.
void applyDesignResolution() {
    engine::GLView* view = engine::Director::getInstance().getOpenGLView();
    if (view == nullptr) {
        return;
    }
    Game::setScreenMetrics(ScreenMetrics::applyTo(*view));
}

// The manifest read and its sheets loaded, as the game's start-up loads them.
bool loadArtPack(const PlayerOptions& options, artpack::ArtPackPlan& plan, std::string& error) {
    const std::string manifest = manifestPath(options);
    if (manifest.empty()) {
        error = "no art-pack manifest (art/manifest.json under a resource root, or --manifest FILE)";
        return false;
    }
    const std::string gameData = engine::FileUtils::getInstance().fullPathForFilename("data/game_data.json");
    if (!loadArtPackPlan(manifest, gameData, plan, error)) {
        return false;
    }
    // loadSheets returns the names of the sheets it could not load. They are warned about one by
    // one and do not fail the load, so a scene can still open with some pictures missing.
    for (const std::string& sheet : loadSheets(plan, DEFAULT_LANGUAGE_SHEET)) {
        engine::Log::warn("desktop", "sheet %s is missing or unreadable; its frames show as missing", sheet.c_str());
    }
    return true;
}

GalleryScene* createGallery(const PlayerOptions& options, engine::DesktopHost& host, std::string& error) {
    artpack::ArtPackPlan plan;
    if (!loadArtPack(options, plan, error)) {
        return nullptr;
    }
    GalleryScene* gallery = GalleryScene::create(catalogueEntries(plan, DEFAULT_LANGUAGE_SHEET));
    if (gallery == nullptr) {
        error = "the gallery could not be built";
        return nullptr;
    }
    engine::Log::info("desktop", "gallery: %zu pictures, %zu missing, %zu of another size", gallery->cells().size(),
                      gallery->count(GalleryScene::Status::Missing), gallery->count(GalleryScene::Status::WrongSize));
    // The wheel handler stays with the host, so it captures a counted reference: the gallery it
    // scrolls then cannot be destroyed while the handler exists. The sign is turned round, so 2
    // notches give scrollBy(-200).
    engine::RefPtr<GalleryScene> shown(gallery);
    host.input().setWheelHandler([shown](float notches) { shown->scrollBy(-notches * kWheelStep); });
    return gallery;
}

engine::Scene* createToolkitDemo(const PlayerOptions& options, std::string& error) {
    const std::string manifest = manifestPath(options);
    artpack::ArtPackPlan plan;
    const std::string gameData = engine::FileUtils::getInstance().fullPathForFilename("data/game_data.json");
    if (manifest.empty() || !loadArtPackPlan(manifest, gameData, plan, error)) {
        // The right-hand side is built before the assignment, so the loader's own reason survives
        // behind the prefix.
        error = "the toolkit demo needs the art pack: " + (manifest.empty() ? std::string("no manifest") : error);
        return nullptr;
    }
    for (const std::string& sheet : loadSheets(plan, DEFAULT_LANGUAGE_SHEET)) {
        engine::Log::warn("desktop", "sheet %s is missing or unreadable; its frames show as missing", sheet.c_str());
    }
    ToolkitDemoScene* demo = ToolkitDemoScene::create();
    if (demo == nullptr) {
        error = "the toolkit demo could not be built";
    }
    return demo;
}

bool launchGallery(const PlayerOptions& options, engine::DesktopHost& host, std::string& error) {
    // Comes first so that the gallery is built with the design resolution already in place.
    applyDesignResolution();
    GalleryScene* gallery = createGallery(options, host, error);
    if (gallery == nullptr) {
        return false;
    }
    engine::Director::getInstance().runWithScene(gallery);
    return true;
}

BoardDemoScene* createBoardDemo(const PlayerOptions& options, std::string& error) {
    artpack::ArtPackPlan plan;
    if (!loadArtPack(options, plan, error)) {
        return nullptr;
    }
    Game* hub = Game::getInstance();
    // A missing hub or manager carries through as null and ends in the one error below, as does a
    // create that fails.
    GameManager* manager = hub != nullptr ? hub->getGameManager() : nullptr;
    BoardDemoScene* demo = manager != nullptr ? BoardDemoScene::create(*manager, options.autoplay) : nullptr;
    if (demo == nullptr) {
        error = "the board demo could not be built";
    }
    return demo;
}

engine::Scene* createGameScene(const PlayerOptions& options, std::string& error) {
    artpack::ArtPackPlan plan;
    if (!loadArtPack(options, plan, error)) {
        return nullptr;
    }
    GameScene* scene = GameScene::create();
    if (scene == nullptr) {
        error = "the game scene could not be built";
    }
    return scene;
}

bool launch(const PlayerOptions& options, engine::DesktopHost& host, std::string& error) {
    // A factory can only return a scene or null, so it leaves its reason here. It is kept apart
    // from error so that a launch failing for another cause can be told from a scene that could
    // not be built.
    std::string sceneError;
    installDesktopPlatform(options, host);
    // The game starts at its splash; a demo or --scene replaces it as the first scene.
    AppDelegate::SceneFactory first;
    // The first match wins: --scene game, then --board, --toolkit and --gallery. With --board
    // --gallery, for example, the board opens. When none is given, first stays empty and the
    // splash is kept.
    if (options.scene == "game") {
        first = [&]() -> engine::Scene* {
            return createGameScene(options, sceneError);
        };
    } else if (options.board) {
        first = [&]() -> engine::Scene* {
            return createBoardDemo(options, sceneError);
        };
    } else if (options.toolkit) {
        first = [&]() -> engine::Scene* {
            return createToolkitDemo(options, sceneError);
        };
    } else if (options.gallery) {
        first = [&]() -> engine::Scene* {
            return createGallery(options, host, sceneError);
        };
    }
    AppStartup::run(std::move(first));
    // Done before applicationDidFinishLaunching, so the addresses already point at the given
    // server when the app launches.
    if (!options.server.empty()) {
        ServiceAddresses::install(ServiceAddresses::get().pointedAt(options.server));
        engine::Log::info("desktop", "web services at %s", options.server.c_str());
    }
    AppDelegate* app = AppStartup::getDelegate();
    // Both handlers hold the bare delegate pointer, so the delegate has to outlive the host's use
    // of them.
    host.setLifecycle({[app] { app->applicationDidEnterBackground(); },
                       [app] {
                           app->applicationWillEnterForeground();
                       }});
    const bool launched = app->applicationDidFinishLaunching();
    // The factory holds references into this call.
    AppDelegate::setFirstSceneFactory(nullptr);
    // A factory that returned null can leave the delegate reporting success with nothing to run,
    // so the running scene is checked as well.
    if (!launched || engine::Director::getInstance().getRunningScene() == nullptr) {
        error = sceneError.empty() ? "the app did not launch" : sceneError;
        return false;
    }
    return true;
}
