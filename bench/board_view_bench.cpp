// The board view's cost: the busiest game frame (a full board where eight merges start at once, with
// their stars, flashes and badges, and a notice banner sliding in), and whole games of the greedy
// player through the game manager and the animated view at fixed 1/60 s steps.
#include "ScratchDirectory.h"
#include "board/FrameNames.h"
#include "board/UIBlockPuzzleNode.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "sim/BoardViewRun.h"
#include "storage/DataManager.h"
#include "ui/NoticeLayer.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/UserDefault.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace GameConstant;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

void addFrame(const std::string& name, int width, int height) {
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(engine::Texture2D::create(name, width, height), name), name);
}

// Every picture the board and the banner ask for, as plain frames of the art pack's sizes.
void addGameFrames() {
    for (const auto& [name, width, height] :
         std::initializer_list<std::tuple<const char*, int, int>>{{"game_area.png", 540, 540},
                                                                  {"topping_area.png", 128, 128},
                                                                  {"star.png", 40, 40},
                                                                  {"star_white.png", 40, 40},
                                                                  {"popup_head.png", 600, 150},
                                                                  {"cheers_newfood.png", 200, 40}}) {
        addFrame(name, width, height);
    }
    for (int index = 0; index < PIECE_DATA_COUNT; ++index) {
        for (int frame = 0; frame <= 5; ++frame) {
            addFrame(FrameNames::format("food_%02d_%02d.png", index, frame), 120, 120);
        }
        addFrame(FrameNames::format("food_s_%02d.png", index), 110, 110);
        addFrame(FrameNames::format("ttl_food_%02d.png", index), 240, 60);
    }
    for (int level = 0; level <= 16; ++level) {
        addFrame(FrameNames::format("num_%02d.png", level), 48, 36);
    }
    for (int level = 0; level <= 10; ++level) {
        addFrame(FrameNames::format("food_x_%02d.png", level), 120, 120);
        addFrame(FrameNames::format("food_y_%02d.png", level), 120, 120);
    }
}

// A settings file of its own, the repository's game data, a 640 x 1024 view with a running scene and
// an initialised game manager whose banners show on it.
class BoardBench {
public:
    BoardBench() {
        directory_ = makeScratchDirectory("/tmp");
        engine::Log::setSink([](engine::Log::Level, const std::string&, const std::string&) {});
        engine::UserDefault::getInstance().setFilePath(directory_ + "/settings.txt");
        engine::FileUtils::getInstance().setResourceRoots({KOBARU_SOURCE_DIR "/assets"});
        DataManager::getInstance().reset();
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
        LocaleManager::destroyInstance();
        auto& director = engine::Director::getInstance();
        director.reset();
        director.setOpenGLView(std::make_unique<engine::GLView>("Kobaru", engine::Size{1080, 1920}));
        director.getOpenGLView()->setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
        addGameFrames();
        scene_ = engine::Scene::create();
        director.runWithScene(scene_);
        director.step();
        manager_ = std::make_unique<GameManager>();
        manager_->setNoticeViewFactory(NoticeLayer::factory());
        manager_->init();
        manager_->setParentNode(scene_);
    }
    ~BoardBench() {
        engine::Director::getInstance().reset();
        manager_.reset();
        AudioManager::destroyInstance();
        LocaleManager::destroyInstance();
        engine::UserDefault::getInstance().reset();
        engine::FileUtils::getInstance().reset();
        engine::SpriteFrameCache::getInstance().reset();
        engine::Log::setSink({});
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    BoardBench(const BoardBench&) = delete;
    BoardBench& operator=(const BoardBench&) = delete;

    GameManager& manager() const { return *manager_; }
    engine::Scene* scene() const { return scene_; }

private:
    std::string directory_;
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<GameManager> manager_;
};

void frame(double seconds, GameManager& manager) {
    engine::Director::getInstance().step(seconds);
    manager.update(static_cast<float>(seconds));
}

// Every row 1 1 2 2, swiped left: eight merges at once. Timed: the frame 0.12 s in, when the merged
// pieces have popped in with their stars and flashes and the merged-away ones still squash.
void busiestFrame(benchmark::State& state) {
    const BoardBench bench;
    GameManager& manager = bench.manager();
    manager.setBoardViewFactory(UIBlockPuzzleNode::factory(manager));
    const BlockPuzzleManager::LevelGrid levels{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
    size_t nodes = 0;
    size_t commands = 0;
    for (auto _ : state) {
        manager.setupBlockPuzzle(bench.scene(), {320, 455}, 2018, nullptr);
        auto* view = dynamic_cast<UIBlockPuzzleNode*>(manager.getBlockPuzzleManager()->getView());
        manager.getBlockPuzzleManager()->placeLevels(levels);
        for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
            view->putPiece(cell / BOARD_SIZE, cell % BOARD_SIZE, levels[cell], false);
        }
        for (int settle = 0; settle < 20; ++settle) {
            frame(kFrameSeconds, manager);
        }
        manager.moveBlockPuzzle(LEFT);
        manager.showNoticeMsg(NEW_FOOD, 3);
        for (double now = 0; now < 0.11; now += kFrameSeconds) {
            frame(kFrameSeconds, manager);
        }
        const auto start = std::chrono::steady_clock::now();
        frame(kFrameSeconds, manager);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        nodes = engine::Node::getLiveCount();
        commands = engine::Director::getInstance().getDrawList().size();
        manager.removeBlockPuzzle();
        for (int drain = 0; drain < 200; ++drain) {
            frame(kFrameSeconds, manager); // the banner leaves
        }
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["draw_commands"] = static_cast<double>(commands);
}

// Whole games through the animated view; the figure is games per second.
void wholeGames(benchmark::State& state) {
    const BoardBench bench;
    const int games = static_cast<int>(state.range(0));
    BoardViewRun run;
    for (auto _ : state) {
        run = playBoardGames(bench.manager(), 20240613, games, bench.scene(), kFrameSeconds);
    }
    state.counters["games_per_second"] = games / run.seconds;
    state.counters["frames_per_game"] = static_cast<double>(run.frames) / games;
    state.counters["us_per_frame"] = run.seconds * 1e6 / static_cast<double>(run.frames);
}

} // namespace

BENCHMARK(busiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(wholeGames)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
