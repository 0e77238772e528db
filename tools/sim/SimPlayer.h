#pragma once

#include "model/BlockPuzzleManager.h"
#include "sim/Simulator.h"

#include <cstdint>
#include <random>

// Chooses the swipes of a simulated player. Its own random source keeps the game's draws unchanged.
class SimPlayer {
public:
    SimPlayer(uint32_t seed, SimPolicy policy) : random_(seed), policy_(policy) {}

    // Precondition: the board is idle and some direction moves.
    GameConstant::MoveDirection choose(BlockPuzzleManager& board);

private:
    GameConstant::MoveDirection chooseRandom(BlockPuzzleManager& board);
    GameConstant::MoveDirection chooseGreedy(const BlockPuzzleManager& board);

    std::mt19937 random_;
    SimPolicy policy_;
    // The points of every move tried so far, summed as one board's score (clamped at its limit), so
    // that the points a move would earn are counted as they always were.
    int32_t triedScore_ = 0;
};
