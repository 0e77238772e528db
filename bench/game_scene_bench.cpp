// The game scene's cost with the drawn art pack's sheets loaded: its busiest frame (a full board where
// eight merges start at once, the header rolling up and a notice banner sliding in) and the time from
// creating the scene to its first drawn frame.
#include "app/Game.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "scenes/GameScene.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"
#include "ui/NoticeLayer.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/UserDefault.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace GameConstant;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A settings file of its own, the art pack and assets as resource roots, the sheets loaded, a
// 640 x 1024 design view and the hub with the app's board and notice views.
class SceneBench {
public:
    SceneBench() {
        char pattern[] = "/tmp/kobaru-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        directory_ = made != nullptr ? made : "/tmp";
        engine::Log::setSink([](engine::Log::Level, const std::string&, const std::string&) {});
        engine::UserDefault::getInstance().setFilePath(directory_ + "/settings.txt");
        engine::FileUtils::getInstance().setResourceRoots({KOBARU_ART_PACK_DIR, KOBARU_SOURCE_DIR "/assets"});
        engine::FileUtils::getInstance().addSearchPath("artworks");
        engine::FileUtils::getInstance().setWritablePath(directory_ + "/");
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
        auto& director = engine::Director::getInstance();
        director.setOpenGLView(std::make_unique<engine::GLView>("Kobaru", engine::Size{1080, 1920}));
        director.getOpenGLView()->setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
        for (const char* sheet :
             {"food-1", "lunch_box-1", "food-2", "lunch_box-2", "lunch_mat-1", "lunch_mat-2", "lunch_mat-3",
              "lunch_mat-4", "topping", "ui_game_bg", "ui_game", "ui_loading", "ui_main", "ui_top", "lang_ja"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string("Game/plist/") + sheet +
                                                                            ".plist");
        }
        Game::setBoardViewFactory(UIBlockPuzzleNode::factory());
        Game::setNoticeViewFactory(NoticeLayer::factory());
        Game::getInstance();
        DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
    }
    ~SceneBench() {
        engine::ProcessState::reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    SceneBench(const SceneBench&) = delete;
    SceneBench& operator=(const SceneBench&) = delete;

private:
    std::string directory_;
};

// Every row 1 1 2 2, swiped left: eight merges at once. Timed: the frame 0.12 s in.
void busiestSceneFrame(benchmark::State& state) {
    const SceneBench bench;
    engine::Director& director = engine::Director::getInstance();
    GameManager& manager = *Game::getInstance()->getGameManager();
    const BlockPuzzleManager::LevelGrid levels{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
    size_t commands = 0;
    for (auto _ : state) {
        GameScene* scene = GameScene::create();
        director.replaceScene(scene);
        director.advance(2.0);
        // An empty board in the same place, filled with the sixteen pieces.
        BlockPuzzleManager& board = *manager.getBlockPuzzleManager();
        board.reset();
        board.placeLevels(levels);
        UIBlockPuzzleNode* view = scene->getBoardView();
        for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
            view->putPiece(cell / BOARD_SIZE, cell % BOARD_SIZE, levels[cell], false);
        }
        director.advance(0.4);
        manager.moveBlockPuzzle(LEFT);
        manager.showNoticeMsg(NEW_FOOD, 3);
        scene->getHeader()->addScore(board.getScore());
        director.advance(0.11);
        const auto start = std::chrono::steady_clock::now();
        director.step(kFrameSeconds);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        commands = director.getDrawList().size();
        director.advance(3.0);
    }
    state.counters["draw_commands"] = static_cast<double>(commands);
}

// From GameScene::create() to the end of the tick that first draws it.
void createToFirstFrame(benchmark::State& state) {
    const SceneBench bench;
    engine::Director& director = engine::Director::getInstance();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        director.replaceScene(GameScene::create());
        director.step(kFrameSeconds);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Game::getInstance()->getGameManager()->removeBlockPuzzle();
    }
}

} // namespace

BENCHMARK(busiestSceneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(createToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
