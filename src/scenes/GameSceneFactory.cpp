/*
 * Keeps one replaceable factory in a function-local static and runs it when a game scene is
 * wanted; create() falls back to the placeholder when the factory is empty or returns null.
 */
#include "scenes/GameSceneFactory.h"

#include "scenes/PlaceholderGameScene.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

GameSceneFactory::Factory& slot() {
    static GameSceneFactory::Factory factory;
    // The reset callback empties the slot, so create() uses the placeholder afterwards until
    // install() runs again.
    static const engine::ProcessState::Registration registration(
        "GameSceneFactory slot", engine::ResetRegistry::Level::Application, [] { factory = nullptr; });
    return factory;
}

} // namespace

void GameSceneFactory::install(Factory factory) {
    slot() = std::move(factory);
}

bool GameSceneFactory::isInstalled() {
    return static_cast<bool>(slot());
}

engine::Scene* GameSceneFactory::create() {
    if (slot()) {
        if (engine::Scene* scene = slot()()) {
            return scene;
        }
        engine::Log::warn("GameSceneFactory", "the game scene could not be made; showing the stand-in");
    }
    return PlaceholderGameScene::create();
}
