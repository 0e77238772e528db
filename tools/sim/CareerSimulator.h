#pragma once

#include "sim/Simulator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct CareerSummary {
    SimSummary games;               // the boards: moves, continues, scores, levels, time
    long long pointsEarned = 0;     // a tenth of every score
    long long rewardsCollected = 0; // achievement rewards
    long long pointsSpent = 0;
    int itemsBought = 0;
    int finalBalance = 0;
    // Achievement index -> the finished-game count at which it unlocked.
    std::map<int, int> achievementUnlockedAtGame;
    // The game after which the player owned every food, topping, box and cloth; 0 when never.
    int everythingOwnedAtGame = 0;
};

// Where a career keeps its settings: a temporary file written durably as the game writes it, or memory.
enum class SettingsStore { Durable, Memory };

// Plays one player's whole career through the real GameManager on a fresh, temporary settings file:
// before each game the recipe is drawn (once there is a choice) and the owned boxes and cloths take
// turns; each game runs from the opening pieces through one continue to finishBlockPuzzle; after it
// the player collects every reward and buys the cheapest items it can afford.
class CareerSimulator {
public:
    // assetRoot holds data/game_data.json and the localized texts.
    CareerSimulator(uint32_t seed, SimPolicy policy, std::string assetRoot,
                    SettingsStore store = SettingsStore::Durable);

    // False, playing nothing, when no temporary settings file can be made. stopRequested, when given,
    // is asked before each game; once it says yes the career ends there, its files removed as always.
    bool play(int games, CareerSummary& career, const std::function<bool()>& stopRequested = {});

private:
    uint32_t seed_;
    SimPolicy policy_;
    std::string assetRoot_;
    SettingsStore store_;
};

std::string formatCareerSummary(const CareerSummary& summary);
