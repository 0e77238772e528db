// The game scene's cost with the drawn art pack's sheets loaded: its busiest frame (a full board where
// eight merges start at once, the header rolling up and a notice banner sliding in), every frame of
// whole games played through the scene's input, and the time from creating the scene to its first
// drawn frame.
#include "ScratchDirectory.h"

#include "app/AppStartup.h"
#include "app/Game.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "scenes/GameScene.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "sim/GameAutoplay.h"
#include "storage/DataManager.h"
#include "ui/NoticeLayer.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/UserDefault.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace GameConstant;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// The game's and the player's random draws, so that every run plays the same games.
constexpr uint32_t kSeed = 7;

// A settings file of its own (under /tmp, on the disk here, or in memory under /dev/shm), the art pack
// and assets as resource roots, the sheets loaded, a 640 x 1024 design view and the hub with the app's
// board and notice views. Wired as the app: with the start-up's pages and scene flow too, and ads that
// show nothing.
class SceneBench {
public:
    enum class Wiring { SceneOnly, AsTheApp };
    enum class Settings { OnDisk, InMemory };

    explicit SceneBench(Wiring wiring = Wiring::SceneOnly, Settings settings = Settings::OnDisk)
        : directory_(makeScratchDirectory(settings == Settings::InMemory ? "/dev/shm" : "/tmp")) {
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
        if (wiring == Wiring::AsTheApp) {
            AppStartup::run();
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

// What the game scene shows on top of the board before a frame.
const char* phaseOf(const GameScene& scene) {
    if (scene.getResultPage() != nullptr) {
        return "result";
    }
    if (scene.getToppingPage() != nullptr) {
        return "toppings";
    }
    if (scene.getContinuePage() != nullptr || scene.getReviewPage() != nullptr) {
        return "game over";
    }
    return "board";
}

double percentile(const std::vector<double>& sorted, double fraction) {
    const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::max<size_t>(rank, 1) - 1];
}

struct FrameSample {
    double seconds;
    // What the scene showed before the frame and after it.
    const char* before;
    const char* after;
    int game;

    std::string where() const {
        const std::string shown = before == after ? before : std::string(before) + " to " + after;
        return shown + ", game " + std::to_string(game);
    }
};

// A fresh bench and `games` whole games of the greedy player through the scene's input, each from
// the box opening through the game over, the toppings and the result page to the play-again tap:
// every frame of the game scene timed, in order (the loading scene between games is not). False
// when a game does not end.
bool playGames(SceneBench::Settings settings, int games, std::vector<FrameSample>& frames) {
    const SceneBench bench(SceneBench::Wiring::AsTheApp, settings);
    engine::Director& director = engine::Director::getInstance();
    // Five minutes of game time is far more than a greedy game takes.
    constexpr int kFrameLimit = 60 * 60 * 5;
    GameRandom::seed(kSeed);
    GameAutoplay autoplay(kSeed);
    director.replaceScene(GameScene::create());
    for (int game = 0; game < games; ++game) {
        for (int frame = 0; autoplay.gamesPlayed() == game; ++frame) {
            if (frame == kFrameLimit) {
                return false;
            }
            autoplay.step();
            const auto* scene = dynamic_cast<const GameScene*>(director.getRunningScene());
            if (scene == nullptr) {
                director.step(kFrameSeconds);
                continue;
            }
            const char* before = phaseOf(*scene);
            const auto start = std::chrono::steady_clock::now();
            director.step(kFrameSeconds);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const char* after = director.getRunningScene() == scene ? phaseOf(*scene) : "the next scene";
            frames.push_back({seconds, before, after, game + 1});
        }
    }
    return true;
}

// The same five games (the game and the policy are seeded) played once an iteration, ten times;
// each frame counts with its fastest time over the iterations, which leaves out what other processes
// on the machine cost it. The game saves its settings file durably during play: with the file in
// memory (argument 1) a frame's time is its own work, on the disk (argument 0) it also holds the
// disk's waits. The label says where the busiest frame was.
void wholePlayedGames(benchmark::State& state) {
    constexpr int kGames = 5;
    const SceneBench::Settings settings =
        state.range(0) == 1 ? SceneBench::Settings::InMemory : SceneBench::Settings::OnDisk;
    std::vector<FrameSample> fastest;
    for (auto _ : state) {
        std::vector<FrameSample> run;
        if (!playGames(settings, kGames, run)) {
            state.SkipWithError("a game did not end");
            return;
        }
        double played = 0;
        for (const FrameSample& frame : run) {
            played += frame.seconds;
        }
        state.SetIterationTime(played);
        if (fastest.empty()) {
            fastest = std::move(run);
            continue;
        }
        if (run.size() != fastest.size()) {
            state.SkipWithError("the same games took a different number of frames");
            return;
        }
        for (size_t i = 0; i < run.size(); ++i) {
            fastest[i].seconds = std::min(fastest[i].seconds, run[i].seconds);
        }
    }
    if (fastest.empty()) {
        return;
    }
    const auto busiest = std::max_element(fastest.begin(), fastest.end(),
                                          [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    std::vector<double> sorted;
    sorted.reserve(fastest.size());
    for (const FrameSample& frame : fastest) {
        sorted.push_back(frame.seconds);
    }
    std::sort(sorted.begin(), sorted.end());
    constexpr double kMicroseconds = 1e6;
    constexpr double kGoalSeconds = 100e-6;
    state.counters["frames_per_game"] = static_cast<double>(sorted.size()) / kGames;
    state.counters["median_us"] = percentile(sorted, 0.5) * kMicroseconds;
    state.counters["p99_us"] = percentile(sorted, 0.99) * kMicroseconds;
    state.counters["busiest_us"] = busiest->seconds * kMicroseconds;
    state.counters["over_100us"] =
        static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), kGoalSeconds));
    state.SetLabel("busiest frame: " + busiest->where());
}

// The busiest frame of the same five games with the settings file in a folder on the disk and in
// memory, played in turn in each iteration so that both see the same machine: the game's saves go to
// the writer thread, so the disk should cost a frame little (goal: at most 1.3 times).
void busiestFrameOnDiskAgainstInMemory(benchmark::State& state) {
    constexpr int kGames = 5;
    std::vector<FrameSample> fastest[2];
    for (auto _ : state) {
        double played = 0;
        for (const SceneBench::Settings settings : {SceneBench::Settings::OnDisk, SceneBench::Settings::InMemory}) {
            std::vector<FrameSample> run;
            if (!playGames(settings, kGames, run)) {
                state.SkipWithError("a game did not end");
                return;
            }
            std::vector<FrameSample>& kept = fastest[settings == SceneBench::Settings::OnDisk ? 0 : 1];
            if (kept.empty()) {
                kept = run;
            } else if (run.size() != kept.size()) {
                state.SkipWithError("the same games took a different number of frames");
                return;
            }
            for (size_t i = 0; i < run.size(); ++i) {
                kept[i].seconds = std::min(kept[i].seconds, run[i].seconds);
                played += run[i].seconds;
            }
        }
        state.SetIterationTime(played);
    }
    if (fastest[0].empty()) {
        return;
    }
    const auto busiest = [](const std::vector<FrameSample>& frames) {
        return std::max_element(frames.begin(), frames.end(),
                                [](const auto& a, const auto& b) { return a.seconds < b.seconds; })
            ->seconds;
    };
    constexpr double kMicroseconds = 1e6;
    state.counters["on_disk_us"] = busiest(fastest[0]) * kMicroseconds;
    state.counters["in_memory_us"] = busiest(fastest[1]) * kMicroseconds;
    state.counters["disk_over_memory"] = busiest(fastest[0]) / busiest(fastest[1]);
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
BENCHMARK(wholePlayedGames)
    ->ArgName("settings_in_memory")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(busiestFrameOnDiskAgainstInMemory)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(createToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
