/*
 * Plays whole block puzzle games with a simulated player and collects frame counts, scores and
 * final grids. With a parent node the board gets its real view and the director steps each frame;
 * without one a SettlingView stands in and only the manager is updated. Each game is set up,
 * driven frame by frame until no swipe or shuffle is left, read out and removed.
 */
#include "sim/BoardViewRun.h"

#include "board/UIBlockPuzzleNode.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "sim/SettlingView.h"
#include "sim/SimPlayer.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <memory>

using namespace GameConstant;

namespace {

// Where the game scene puts the board on a 640 x 1024 screen.
const engine::Vec2 kBoardPosition{320, 480};
constexpr int kBoardZOrder = 2018;
// A game ends in a few thousand swipes; the bound only catches a view that never reports.
constexpr long long kMaxFramesPerGame = 2'000'000;

} // namespace

BoardViewRun playBoardGames(GameManager& manager, uint32_t seed, int games, engine::Node* parent, double frameSeconds) {
    std::unique_ptr<SettlingView> settling;
    if (parent != nullptr) {
        manager.setBoardViewFactory(UIBlockPuzzleNode::factory(manager));
    } else {
        // The manager gets a bare pointer while settling owns the view, replacing it at each new
        // game. The lambda refers to that local variable, so the factory has to be cleared before
        // this function returns.
        manager.setBoardViewFactory([&settling](BlockPuzzleManager& board, const BoardViewPlacement&) {
            settling = std::make_unique<SettlingView>(board);
            return settling.get();
        });
    }
    GameRandom::seed(static_cast<long>(seed));
    SimPlayer player(seed, SimPolicy::Greedy);
    engine::Director& director = engine::Director::getInstance();
    const auto dt = static_cast<float>(frameSeconds);

    BoardViewRun run;
    const auto start = std::chrono::steady_clock::now();
    for (int game = 0; game < games; ++game) {
        manager.setupBlockPuzzle(parent, kBoardPosition, kBoardZOrder, nullptr);
        BlockPuzzleManager& board = *manager.getBlockPuzzleManager();
        // Null when the view is a SettlingView, which leaves the report counts untouched.
        const auto* node = dynamic_cast<const UIBlockPuzzleNode*>(board.getView());
        manager.startBlockPuzzle();
        bool continued = false;
        long long busy = 0;
        long long frame = 0;
        for (; frame < kMaxFramesPerGame; ++frame) {
            if (parent != nullptr) {
                director.step(frameSeconds);
            }
            manager.update(dt);
            // Counts consecutive busy frames and falls back to 0 on the first idle one, so
            // longestBusyFrames is the longest single stretch.
            busy = board.isMovingPiece() ? busy + 1 : 0;
            run.longestBusyFrames = std::max(run.longestBusyFrames, busy);
            if (manager.isEndGame()) {
                if (board.isMovingPiece()) {
                    continue; // the continue's shuffle is still animating
                }
                // Each game is continued by a shuffle at most once; the second end is final.
                if (continued || !board.canShuffle()) {
                    break;
                }
                continued = true;
                ++run.shuffles;
                manager.shuffleBlockPuzzle();
                continue;
            }
            // The manager's refusal only means waiting another frame, whereas the board's refusal
            // below ends the game.
            if (!manager.canMovePuzzle()) {
                continue;
            }
            if (!board.canMovePuzzle()) {
                break;
            }
            manager.moveBlockPuzzle(player.choose(board));
            ++run.swipes;
        }
        run.frames += frame;
        // The breaks leave before the increment, so only a game that used up the bound has this
        // exact count.
        run.stuckGames += frame == kMaxFramesPerGame ? 1 : 0;
        if (node != nullptr) {
            run.moveReports += node->getMoveDoneCount();
            run.putReports += node->getPutDoneCount();
        }
        // Grid, score and the reports above must be read before removeBlockPuzzle takes the board
        // away.
        run.finalGrids.push_back(board.getLevelGrid());
        run.scores.push_back(board.getScore());
        manager.removeBlockPuzzle();
    }
    if (parent != nullptr) {
        director.step(frameSeconds); // lets the release pool drain
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    manager.setBoardViewFactory(nullptr);
    return run;
}
