#pragma once

#include <functional>

namespace engine {
class Scene;
}

// Where the game scene goes when the player leaves the result page: a new loading scene for another
// game, or a new title scene. The scenes that own those screens install their factories; until the
// loading scene does, another game starts with a new game scene straight away, and until the title
// scene does, the title button logs and leaves the player on the result page.
class SceneFlow {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    static constexpr float FADE_SECONDS = 0.3f;

    static void setNextGameScene(SceneFactory factory);
    static void setTitleScene(SceneFactory factory);

    // Null when no scene can be made (the title scene before it is installed).
    static engine::Scene* createNextGameScene();
    static engine::Scene* createTitleScene();
};
