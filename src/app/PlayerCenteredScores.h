#pragma once

#include <optional>
#include <string>

// Reads the player's rank from a player-centred score reply: a JSON array of exactly one object
// whose "rank" is a finite number within 32-bit range (a fraction is cut off). Anything else has no
// rank.
class PlayerCenteredScores {
public:
    static std::optional<int> parseRank(const std::string& json);
};
