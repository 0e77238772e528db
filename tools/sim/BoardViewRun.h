#pragma once

#include "model/BlockPuzzleManager.h"

#include <cstdint>
#include <vector>

class GameManager;

namespace engine {
class Node;
}

// What whole games of the greedy policy did, played through the game manager at fixed frame steps.
struct BoardViewRun {
    std::vector<BlockPuzzleManager::LevelGrid> finalGrids;
    std::vector<int> scores;
    long long swipes = 0;
    long long shuffles = 0;
    long long frames = 0;
    // Done callbacks the animated view made; 0 with the settling view.
    long long moveReports = 0;
    long long putReports = 0;
    // The longest run of frames in which the view was animating.
    long long longestBusyFrames = 0;
    // Games that hit the frame bound without ending.
    int stuckGames = 0;
    double seconds = 0;
};

// Plays `games` games from `seed` on an initialised game manager. With a parent, the board is shown by
// the animated board view on it and the engine ticks every frame (the caller has a director running
// a scene); without, by the settling view of the simulator.
BoardViewRun playBoardGames(GameManager& manager, uint32_t seed, int games, engine::Node* parent, double frameSeconds);
