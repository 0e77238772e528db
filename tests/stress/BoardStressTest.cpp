#include "board/BoardViewRig.h"
#include "sim/BoardViewRun.h"

#include <cstdio>

namespace {

constexpr uint32_t kSeed = 20240613;
constexpr double kFrameSeconds = 1.0 / 60;
// The longest any turn animates: a partner's 0.3 s slide or a merged piece's pop, then a new
// piece's pop, with a frame of slack on each.
constexpr long long kLongestTurnFrames = 36;

} // namespace

// The view's looks draw from the game's one random source too, so an animated game spawns other pieces
// than a settling one; what must hold is that the same seed plays the same games every time.
TEST(BoardStress, WholeGamesThroughTheAnimatedViewReportEveryMoveOnceAndRepeat) {
    BoardViewRig rig;
    const size_t nodesBefore = engine::Node::getLiveCount();
    const BoardViewRun settled = playBoardGames(rig.manager, kSeed, KOBARU_STRESS_GAMES, nullptr, kFrameSeconds);
    const BoardViewRun animated =
        playBoardGames(rig.manager, kSeed, KOBARU_STRESS_GAMES, rig.rig.scene(), kFrameSeconds);
    const BoardViewRun again = playBoardGames(rig.manager, kSeed, KOBARU_STRESS_GAMES, rig.rig.scene(), kFrameSeconds);
    std::printf("%d games: %lld swipes, %lld frames, %.1f games/s animated (%.0f games/s settling)\n",
                KOBARU_STRESS_GAMES, animated.swipes, animated.frames, KOBARU_STRESS_GAMES / animated.seconds,
                KOBARU_STRESS_GAMES / settled.seconds);

    EXPECT_EQ(animated.stuckGames, 0);
    EXPECT_LE(animated.longestBusyFrames, kLongestTurnFrames) << "no move stays in MOVING";
    EXPECT_EQ(animated.moveReports, animated.swipes + animated.shuffles) << "one report per move";
    EXPECT_EQ(animated.putReports, animated.swipes + KOBARU_STRESS_GAMES) << "one per put, the opening pair one";
    EXPECT_EQ(again.swipes, animated.swipes);
    EXPECT_EQ(again.shuffles, animated.shuffles);
    EXPECT_EQ(again.scores, animated.scores);
    ASSERT_EQ(again.finalGrids.size(), animated.finalGrids.size());
    for (size_t game = 0; game < animated.finalGrids.size(); ++game) {
        ASSERT_EQ(again.finalGrids[game], animated.finalGrids[game]) << "game " << game;
    }
    EXPECT_EQ(engine::Node::getLiveCount(), nodesBefore) << "every sprite of every game is gone";
}
