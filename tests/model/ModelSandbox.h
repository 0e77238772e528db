#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "model/GameRandom.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <map>
#include <string>

// A private settings file and asset roots for one test: the shipped assets, optionally behind a
// game-data file of the test's own. All process-wide state is reset when it goes (and when it is made,
// unless another fixture is already open).
class ModelSandbox {
public:
    ModelSandbox() {
        engine::FileUtils::getInstance().setResourceRoots(
            {directory_.file("assets"), std::string(KOBARU_SOURCE_DIR) + "/assets"});
        engine::UserDefault::getInstance().setFilePath(settingsPath());
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
        GameRandom::seed(12345);
    }
    ModelSandbox(const ModelSandbox&) = delete;
    ModelSandbox& operator=(const ModelSandbox&) = delete;

    // Served instead of the shipped game-data file from now on.
    void useGameData(const std::string& text) const { directory_.write("assets/data/game_data.json", text); }

    // Forgets the settings held in memory, as a restart does; the next load reads the file.
    void restart() const { engine::UserDefault::getInstance().setFilePath(settingsPath()); }

    std::string settingsPath() const { return directory_.file("settings.txt"); }

    // Every stored key and text, to show that an operation wrote nothing.
    static std::map<std::string, std::string> storedEntries() {
        const auto& entries = engine::UserDefault::getInstance().entries();
        return {entries.begin(), entries.end()};
    }

private:
    TempDirectory directory_;
    FreshProcessState freshState_;
};
