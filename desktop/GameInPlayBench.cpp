#include "desktop/GameInPlayBench.h"

#include "desktop/Launch.h"
#include "model/GameRandom.h"
#include "scenes/GameScene.h"
#include "sim/GameAutoplay.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/UserDefault.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

// Game time from the launch to the first game scene: the splash's start-up and three seconds, then
// a few taps; a minute means the game is stuck.
constexpr int kFramesToGameScene = 60 * 60;
// Five minutes of game time is far more than a greedy game takes.
constexpr int kFramesPerGameLimit = 60 * 60 * 5;
constexpr int kProgressEvery = 1000;
constexpr const char* kScene = "game in play";
// The frame of the game whose quads KOBARU_BENCH_QUADS receives: well into play.
constexpr int kQuadsFrame = 1000;

// The quads of the last drawn frame, one "width height" line each in frame pixels, for the anchor
// program to draw the same (./scripts/bench).
void writeQuads(const std::string& file, float pixelsPerUnit) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) {
        engine::Log::error("desktop", "cannot write the quads to %s: %s", file.c_str(), std::strerror(errno));
        return;
    }
    for (const engine::DrawCommand& command : engine::Director::getInstance().getDrawList().commands()) {
        if (command.kind != engine::DrawKind::Quad) {
            continue;
        }
        const engine::Rect world = command.transform.apply(command.quad);
        std::fprintf(out, "%.1f %.1f\n", static_cast<double>(world.size.width * pixelsPerUnit),
                     static_cast<double>(world.size.height * pixelsPerUnit));
    }
    std::fclose(out);
}

bool inGameScene() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene()) != nullptr;
}

// A private directory that holds the game's save for the benchmark, removed when it goes.
class ScratchSave {
public:
    ScratchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kobaru-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            directory_ = pattern + "/";
        } else {
            error_ = std::string("no temporary directory for the save: ") + std::strerror(errno);
        }
    }
    ~ScratchSave() {
        if (!directory_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(directory_, ignored);
        }
    }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    const std::string& directory() const { return directory_; }
    const std::string& error() const { return error_; }

private:
    std::string directory_;
    std::string error_;
};

} // namespace

bool timeGameInPlay(engine::DesktopHost& host, const PlayerOptions& options, const std::function<void()>& finishFrame,
                    FrameTimes& times, std::string& error) {
    const ScratchSave save;
    if (save.directory().empty()) {
        error = save.error();
        return false;
    }
    engine::FileUtils::getInstance().setWritablePath(save.directory());
    engine::UserDefault::getInstance().setFilePath(save.directory() + "settings.txt");
    // The game from its splash, whatever first scene the other options name.
    PlayerOptions game = options;
    game.scene.clear();
    game.gallery = false;
    game.toolkit = false;
    game.board = false;
    engine::Director& director = engine::Director::getInstance();
    const bool launched = launch(game, host, error);
    // The same game on every run with the same --seed.
    GameRandom::seed(static_cast<long>(options.seed));
    GameAutoplay autoplay(options.seed);
    for (int frame = 0; launched && !inGameScene(); ++frame) {
        if (frame == kFramesToGameScene) {
            error = "the game scene was never reached";
            break;
        }
        autoplay.step();
        director.step();
        finishFrame();
    }
    if (!error.empty()) {
        director.end();
        return false;
    }
    std::fprintf(stderr, "kobaru-desktop --bench: %s, one whole game\n", kScene);
    const char* quadsFile = std::getenv("KOBARU_BENCH_QUADS");
    const float pixelsPerUnit = options.frame.width / std::max(1.0f, director.getVisibleSize().width);
    times = measureFramesWhile(
        kScene, kFramesPerGameLimit, inGameScene,
        [&](int i) {
            if (i == kQuadsFrame && quadsFile != nullptr && quadsFile[0] != '\0') {
                writeQuads(quadsFile, pixelsPerUnit);
            }
            if (i > 0 && i % kProgressEvery == 0) {
                std::fprintf(stderr, "kobaru-desktop --bench: %s, %d frames\n", kScene, i);
            }
            autoplay.step();
        },
        finishFrame);
    const bool ended = !inGameScene();
    director.end();
    if (!ended) {
        error = "the game did not end within five minutes of game time";
        return false;
    }
    engine::Log::info("desktop", "bench: the game in play took %zu frames", times.frames);
    return true;
}
