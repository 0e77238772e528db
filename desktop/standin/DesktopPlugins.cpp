/*
 * AppEnvironment::now is handed over as a function, not as a time, so the services can ask it
 * whenever they need one.
 */
#include "desktop/standin/DesktopPlugins.h"

#include "app/AppEnvironment.h"
#include "desktop/standin/DesktopGameServices.h"
#include "engine/core/FileUtils.h"

Game::Plugins desktopPlugins() {
    Game::Plugins plugins;
    plugins.gameServices =
        std::make_unique<DesktopGameServices>(engine::FileUtils::getInstance().getWritablePath(), AppEnvironment::now);
    return plugins;
}
