#pragma once

#include "engine/core/Scene.h"

// Stands in for the game scene until one is installed: logs once it is on screen and fades back to
// a new title scene.
class PlaceholderGameScene : public engine::Scene {
public:
    static constexpr float RETURN_FADE_SECONDS = 0.3f;

    static PlaceholderGameScene* create();
    void onEnterTransitionDidFinish() override;
};
