#pragma once

#include <string>

// The game-services plug-in's raw saved-game call, as far as the save store uses it. The platform
// installs an implementation; until then cloud saves go nowhere.
class SavedGameService {
public:
    virtual ~SavedGameService() = default;

    // Asynchronous; the answer comes back through DataManager::onSaveGameData.
    virtual void saveGameData(const std::string& name, const std::string& data) = 0;
};
