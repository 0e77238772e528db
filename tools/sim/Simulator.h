#pragma once

#include <cstdint>
#include <map>
#include <string>

enum class SimPolicy {
    Random, // any direction that moves, uniformly
    Greedy, // the direction that scores most, then the one that leaves most empty cells
};

struct SimSummary {
    int games = 0;
    long long moves = 0;
    int continues = 0;
    long long totalScore = 0;
    int bestScore = 0;
    std::map<int, int> gamesByHighestLevel;
    double seconds = 0.0;

    double meanScore() const { return games ? static_cast<double>(totalScore) / games : 0.0; }
    double gamesPerSecond() const { return seconds > 0.0 ? games / seconds : 0.0; }
};

// Plays whole games on the real board: the two opening pieces, swipes until the game is over, one
// continue by shuffle when the board allows it, then the end.
class Simulator {
public:
    Simulator(uint32_t seed, SimPolicy policy);

    SimSummary play(int games);

private:
    uint32_t seed_;
    SimPolicy policy_;
};

bool parseSimPolicy(const std::string& text, SimPolicy& policy);
std::string formatSimSummary(const SimSummary& summary);
