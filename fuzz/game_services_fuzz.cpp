// What reaches the game services from outside: the plug-in's player-centred score reply (first byte
// even) and the local score file (first byte odd). Neither may crash, and what they yield must hold.
#include "app/PlayerCenteredScores.h"
#include "desktop/standin/LocalLeaderboard.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        PlayerCenteredScores::parseRank(text);
        return 0;
    }
    for (const auto& entry : LocalLeaderboard::parse(text).entries) {
        if (entry.leaderboard.empty() || entry.leaderboard.find_first_of("\t\r\n") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
