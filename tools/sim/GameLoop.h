#pragma once

#include "model/BlockPuzzleManager.h"
#include "model/GameConstant.h"
#include "sim/Simulator.h"

#include <functional>

class SimPlayer;

// One simulated game at fixed 1/60 s frames: the player swipes whenever the board is idle, and the
// first game over is continued with a shuffle when the board allows it. What a frame, a move and a
// shuffle go through (the board itself, or the game manager in front of it) is the caller's.
struct GameLoop {
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    std::function<void(float dt)> update;
    std::function<bool()> ended;
    // True while a move may not start (pieces still moving).
    std::function<bool()> busy;
    std::function<void()> shuffle;
    std::function<void(GameConstant::MoveDirection)> move;

    // Counts the moves and the continue into the summary; the game's own figures are the caller's.
    void play(BlockPuzzleManager& board, SimPlayer& player, SimSummary& summary) const;
};
