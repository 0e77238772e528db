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
    GameConstant::MoveDirection chooseGreedy(BlockPuzzleManager& board);

    std::mt19937 random_;
    SimPolicy policy_;
    BlockPuzzleManager scratch_;
};
