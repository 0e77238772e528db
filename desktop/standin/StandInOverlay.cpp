/*
 * Owns one node and a timer that calls follow() on every tick, which is how the node gets from
 * scene to scene. The node is held by reference here, so it outlives the scene it was last
 * attached to.
 */
#include "desktop/standin/StandInOverlay.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <cstdio>

StandInOverlay::StandInOverlay() : root_(engine::Node::create()) {
    root_->setName("java_side_overlay");
    char key[64];
    // The pointer value in the key keeps the timers of two overlays alive at once apart.
    std::snprintf(key, sizeof key, "java-side-overlay-%p", static_cast<void*>(this));
    timerKey_ = key;
    engine::Director::getInstance().getScheduler().schedule([this](float) { follow(); }, nullptr, timerKey_, 0,
                                                            engine::Node::REPEAT_FOREVER, 0);
    follow();
}

StandInOverlay::~StandInOverlay() {
    // The timer's callback captures this object, so it must stop before the object goes.
    engine::Director::getInstance().getScheduler().unschedule(timerKey_, nullptr);
    root_->removeFromParentAndCleanup(true);
}

void StandInOverlay::follow() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr || root_->getParent() == scene) {
        return;
    }
    // Without clean-up: the countdowns and spinners on the layer keep running on the new scene.
    root_->removeFromParentAndCleanup(false);
    scene->addChild(root_.get(), Z_ORDER);
}

engine::Rect StandInOverlay::visibleArea() {
    const engine::Director& director = engine::Director::getInstance();
    return {director.getVisibleOrigin(), director.getVisibleSize()};
}
