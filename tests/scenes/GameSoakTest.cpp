#include "scenes/GameFlowSandbox.h"

#include "sim/GameAutoplay.h"

#include "engine/core/Node.h"
#include "engine/core/TextureCache.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGames = 10;
// About three minutes of game time a game at most.
constexpr int kFrameLimit = kGames * 60 * 180;

struct Census {
    size_t nodes;
    size_t textures;
};

// Ten games from the app's own start, played through the scenes' input by the greedy policy: every
// game leaves the engine with as many live nodes and textures as the one before, and no picture is
// missing.
TEST(GameSoak, TenGamesLeaveNodesAndTexturesWhereTheyWere) {
    GameFlowSandbox flow;
    flow.launch();
    GameAutoplay autoplay(7);
    std::vector<Census> censuses;
    autoplay.setReadyForGame([&] {
        censuses.push_back({engine::Node::getLiveCount(), engine::TextureCache::getInstance().getTextureCount()});
    });
    int frame = 0;
    for (; frame < kFrameLimit && autoplay.gamesPlayed() < kGames; ++frame) {
        autoplay.step();
        flow.rig().step();
    }
    // Through to the next game's loading scene, where the last census is taken.
    for (int more = 0; more < 60 * 20 && censuses.size() <= static_cast<size_t>(kGames); ++more) {
        autoplay.step();
        flow.rig().step();
    }
    ASSERT_EQ(autoplay.gamesPlayed(), kGames) << "after " << frame << " frames";
    ASSERT_EQ(censuses.size(), static_cast<size_t>(kGames) + 1);
    // The first game warms the caches; from then on each game ends where the one before it did.
    for (size_t game = 2; game < censuses.size(); ++game) {
        EXPECT_EQ(censuses[game].nodes, censuses[1].nodes) << "after game " << game;
        EXPECT_EQ(censuses[game].textures, censuses[1].textures) << "after game " << game;
    }
    EXPECT_NO_MISSING_ASSETS(flow.rig());
}

} // namespace
