/*
 * Plays a given number of games by autoplay at a chosen speed and fails if they leak or stall.
 * Whenever the autoplay reports that it is ready for a game, a callback records a census of nodes,
 * textures and resident memory, so the first census precedes game 1 and census n follows game n.
 * Once the loop ends, the censuses are compared with each other, missing pictures are counted and
 * a summary is printed. The result is 0 on success and 1 on any failure.
 */
#include "desktop/AutoplaySoak.h"

#include "desktop/GameSpeed.h"
#include "desktop/KeptGameTrace.h"
#include "desktop/MemoryCheck.h"
#include "sim/GameAutoplay.h"

#include "app/Game.h"
#include "model/GameManager.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/desktop/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Game time one game may take before the soak calls it stuck; a long game takes about three minutes.
constexpr long kFramesPerGameLimit = 60 * 60 * 15;
// The memory is compared with its value after this many games, once the caches are warm.
constexpr int kSettledGames = 20;
// Ratio of final to settled memory: with 200 MB settled, anything above 210 MB fails.
constexpr double kAllowedGrowth = 1.05;

// The state between two games. The soak fills it by position, so the order of the fields matters.
struct Census {
    size_t nodes = 0;
    size_t textures = 0;
    size_t resident = 0;
    // Game frames stepped since the soak began.
    long frames = 0;
};

double megabytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The kernel's high-water mark of this process's resident memory: no frame has to sample it.
size_t peakResidentBytes() {
    rusage usage{};
    // Linux gives ru_maxrss in kilobytes, hence the factor; a failed call yields 0.
    return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<size_t>(usage.ru_maxrss) * 1024 : 0;
}

} // namespace

int runAutoplaySoak(engine::DesktopHost& host, const PlayerOptions& options) {
    Game* game = Game::getInstance();
    std::unique_ptr<KeptGameTrace> trace;
    // The variable only has to exist; its value is not read.
    if (std::getenv("KOBARU_KEPT_TRACE") != nullptr && game != nullptr && game->getGameManager() != nullptr) {
        trace = std::make_unique<KeptGameTrace>(*game->getGameManager());
    }
    GameAutoplay autoplay(options.seed);
    const GameSpeed speed(options.speed);
    std::vector<Census> censuses;
    long frames = 0;
    autoplay.setReadyForGame([&] {
        censuses.push_back({engine::Node::getLiveCount(), engine::TextureCache::getInstance().getTextureCount(),
                            residentBytes(), frames});
        // The first census has no finished game before it, so printing starts with the second,
        // which reports game 1 as the difference between the two frame counts.
        if (censuses.size() > 1) {
            const Census& now = censuses.back();
            std::printf("after game %zu: %ld frames, %zu nodes, %zu textures, resident %.1f MB\n", censuses.size() - 1,
                        now.frames - censuses[censuses.size() - 2].frames, now.nodes, now.textures,
                        megabytes(now.resident));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    // Until the game after the last one is ready to start, where the last census is taken.
    while (host.pollEvents() && censuses.size() <= static_cast<size_t>(options.games)) {
        // Frames are counted inside the callback, so the total follows the game's steps and not
        // the host's frames, however often the speed runs it.
        speed.advanceFrame(kFrame, [&] {
            autoplay.step();
            ++frames;
        });
        host.finishFrame();
        // Counts from the latest census, or from the start while there is none: 54000 frames are
        // 15 minutes of game time.
        if (frames - (censuses.empty() ? 0 : censuses.back().frames) > kFramesPerGameLimit) {
            std::fprintf(stderr, "kobaru-desktop: game %zu did not end\n", std::max<size_t>(censuses.size(), 1));
            return 1;
        }
    }
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    int status = 0;
    // The loop also ends when pollEvents() returns false. With 5 games asked for and 3 censuses
    // taken, this reports 2 of 5.
    if (censuses.size() <= static_cast<size_t>(options.games)) {
        std::fprintf(stderr, "kobaru-desktop: the soak ended after %zu of %d games\n",
                     censuses.empty() ? 0 : censuses.size() - 1, options.games);
        return 1;
    }
    // The first game warms the caches; every later one ends where the one before it did.
    for (size_t game = 2; game < censuses.size(); ++game) {
        // Compared with the census after game 1, not the preceding one, and exactly, so even one
        // extra node fails. The loop goes on, so each deviating game is reported.
        if (censuses[game].nodes != censuses[1].nodes || censuses[game].textures != censuses[1].textures) {
            std::fprintf(stderr, "kobaru-desktop: after game %zu: %zu nodes and %zu textures, not %zu and %zu\n", game,
                         censuses[game].nodes, censuses[game].textures, censuses[1].nodes, censuses[1].textures);
            status = 1;
        }
    }
    const size_t missing = engine::SpriteFrameCache::getInstance().getMissingFrames().size() +
                           engine::TextureCache::getInstance().getMissingFiles().size();
    if (missing > 0) {
        std::fprintf(stderr, "kobaru-desktop: %zu pictures were missing\n", missing);
        status = 1;
    }
    // With 20 games or fewer the index is capped at the last census, so settled equals final, and
    // the growth check below is skipped.
    const size_t settled = censuses[std::min<size_t>(kSettledGames, censuses.size() - 1)].resident;
    const size_t final = censuses.back().resident;
    if (options.games > kSettledGames && static_cast<double>(final) > static_cast<double>(settled) * kAllowedGrowth) {
        std::fprintf(stderr, "kobaru-desktop: resident memory grew from %.1f MB to %.1f MB\n", megabytes(settled),
                     megabytes(final));
        status = 1;
    }
    std::printf("autoplay soak: %d games in %.2f min at speed %g, %.0f games/min, %.0f frames a game; resident %.1f MB "
                "peak, %.1f MB after game %d, %.1f MB final; %zu nodes and %zu textures between games; %zu missing "
                "pictures\n",
                options.games, minutes, options.speed, options.games / minutes,
                static_cast<double>(censuses.back().frames - censuses.front().frames) / options.games,
                megabytes(peakResidentBytes()), megabytes(settled), std::min(kSettledGames, options.games),
                megabytes(final), censuses.back().nodes, censuses.back().textures, missing);
    // Destroys the trace, if there is one, before the director ends and not at the return.
    trace.reset();
    engine::Director::getInstance().end();
    return status;
}
