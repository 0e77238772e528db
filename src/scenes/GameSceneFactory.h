#pragma once

#include <functional>

namespace engine {
class Scene;
}

// Where the game scene plugs in: the loading scene opens whatever scene this makes. The game scene's
// module installs its factory at start-up. Without one, or when it makes nothing, a stand-in scene
// says so in the log and goes back to the title, so the rest of the flow still runs.
class GameSceneFactory {
public:
    using Factory = std::function<engine::Scene*()>;

    static void install(Factory factory);
    static bool isInstalled();
    // Never null unless the stand-in itself cannot be made.
    static engine::Scene* create();
};
