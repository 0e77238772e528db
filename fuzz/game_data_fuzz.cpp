// The game-data reader and the saved achievement states on arbitrary text: neither may read past
// its input, and every section keeps its fixed length.
#include "model/AchievementManager.h"
#include "model/GameConstant.h"
#include "model/GameDataFile.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setSink([](engine::Log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const GameDataFile file(text);
    if (file.pieces().size() != GameConstant::PIECE_DATA_COUNT ||
        file.toppings().size() != GameConstant::TOPPING_COUNT ||
        file.achievements().size() != GameConstant::ACHIEVEMENT_COUNT) {
        std::abort();
    }
    for (const AchievementManager::SavedState& state : AchievementManager::readSavedStates(text)) {
        if (state.index < 0 || state.index >= GameConstant::ACHIEVEMENT_COUNT) {
            std::abort();
        }
    }
    return 0;
}
