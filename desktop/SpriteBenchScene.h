#pragma once

#include "engine/core/Scene.h"

// A synthetic load for the frame benchmark: the game background and `count` food pictures, each
// moving, turning and pulsing for ever, several with a frame animation.
class SpriteBenchScene : public engine::Scene {
public:
    // The food sheets must be loaded (loadSheets); missing frames give empty sprites.
    static SpriteBenchScene* create(int count);
    using engine::Scene::init;
    bool init(int count);
};
