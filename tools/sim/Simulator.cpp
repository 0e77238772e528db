/*
 * Plays a number of games in a row on one board and adds them up in a summary, which can then be
 * turned into text. The board, its view and the player live for the whole run, and callbacks give
 * the game loop access to the board. The loop receives the summary too, while scores and highest
 * levels are added here after each game.
 */
#include "sim/Simulator.h"

#include "model/BlockPuzzleManager.h"
#include "model/GameRandom.h"
#include "sim/GameLoop.h"
#include "sim/SettlingView.h"
#include "sim/SimPlayer.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

using namespace GameConstant;

Simulator::Simulator(uint32_t seed, SimPolicy policy) : seed_(seed), policy_(policy) {}

SimSummary Simulator::play(int games) {
    GameRandom::seed(static_cast<long>(seed_));
    SimPlayer player(seed_, policy_);
    BlockPuzzleManager board;
    SettlingView view(board);
    // The factory hands out a pointer to the local view, so view has to outlive the board's use of
    // it.
    board.setViewFactory([&view](BlockPuzzleManager&, const BoardViewPlacement&) { return &view; });

    const GameLoop loop{[&board](float dt) { board.update(dt); }, [&board] { return board.getGameStatus() == END; },
                        [&board] { return board.isMovingPiece(); }, [&board] { board.shuffle(); },
                        [&board](MoveDirection direction) {
                            board.move(direction, false);
                        }};
    SimSummary summary;
    const auto start = std::chrono::steady_clock::now();
    for (int game = 0; game < games; ++game) {
        // Each game starts over on the same board, but the random sources are not seeded again:
        // game 2 carries on from where game 1 left them, so a game depends on those before it.
        board.setup(nullptr, {}, 0, nullptr);
        board.addPiece(1);
        board.addPiece();
        loop.play(board, player, summary);
        ++summary.games;
        summary.totalScore += board.getScore();
        summary.bestScore = std::max(summary.bestScore, board.getScore());
        ++summary.gamesByHighestLevel[board.getMaxNumLevel()];
    }
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Done while view still exists; being declared after board, it is destroyed first.
    board.resetData();
    return summary;
}

// Matches exact lower-case names; on false, policy keeps its old value.
bool parseSimPolicy(const std::string& text, SimPolicy& policy) {
    if (text == "random") {
        policy = SimPolicy::Random;
        return true;
    }
    if (text == "greedy") {
        policy = SimPolicy::Greedy;
        return true;
    }
    return false;
}

std::string formatSimSummary(const SimSummary& summary) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    // One decimal for the fixed-point values: a mean of 1234.56 prints as 1234.6. Whole numbers
    // are unaffected.
    out.precision(1);
    out << "games " << summary.games << "\n";
    out << "moves " << summary.moves << "\n";
    out << "continues " << summary.continues << "\n";
    out << "score mean " << summary.meanScore() << " best " << summary.bestScore << "\n";
    out << "highest level reached (level: games):";
    for (const auto& [level, count] : summary.gamesByHighestLevel) {
        out << " " << level << ": " << count;
    }
    out << "\n";
    out << "games per second " << summary.gamesPerSecond() << "\n";
    return out.str();
}
