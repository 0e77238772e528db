/*
 * Replaces itself with a new title scene once its own entering transition has finished, so the two
 * transitions do not overlap; if no title can be made, it stays on screen.
 */
#include "scenes/PlaceholderGameScene.h"

#include "scenes/TitleScene.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"

PlaceholderGameScene* PlaceholderGameScene::create() {
    return engine::createAutoreleased<PlaceholderGameScene>();
}

void PlaceholderGameScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    engine::Log::info("PlaceholderGameScene", "no game scene is installed; back to the title");
    if (TitleScene* title = TitleScene::create()) {
        engine::Director::getInstance().replaceScene(title, RETURN_FADE_SECONDS);
    }
}
