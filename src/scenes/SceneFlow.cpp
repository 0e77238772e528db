/*
 * Makes the scenes that can follow a game from two replaceable factories kept in one static
 * struct. An unset next-game factory falls back to a GameScene, while an unset title factory gives
 * null, so callers must test the result.
 */
#include "scenes/SceneFlow.h"

#include "scenes/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

struct Factories {
    SceneFlow::SceneFactory nextGame;
    SceneFlow::SceneFactory title;
};

Factories& factories() {
    static Factories current;
    static const engine::ProcessState::Registration registration("SceneFlow", engine::ResetRegistry::Level::Application,
                                                                 [] { current = Factories{}; });
    return current;
}

} // namespace

void SceneFlow::setNextGameScene(SceneFactory factory) {
    factories().nextGame = std::move(factory);
}

void SceneFlow::setTitleScene(SceneFactory factory) {
    factories().title = std::move(factory);
}

engine::Scene* SceneFlow::createNextGameScene() {
    // A null from an installed factory is passed on as it is; GameScene is not tried then.
    if (factories().nextGame) {
        return factories().nextGame();
    }
    return GameScene::create();
}

engine::Scene* SceneFlow::createTitleScene() {
    if (factories().title) {
        return factories().title();
    }
    engine::Log::info("scenes", "title scene not available");
    return nullptr;
}
