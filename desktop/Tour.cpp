#include "desktop/Tour.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/Launch.h"
#include "model/BlockPuzzleManager.h"
#include "model/GameManager.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPoints.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "services/LanguageCode.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "artpack/Canvas.h"
#include "artpack/TextPainter.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextOverflow.h"
#include "engine/core/TextureCache.h"
#include "engine/desktop/DesktopHost.h"

#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTag = "tour";
constexpr int kCellWidth = 180;
constexpr int kCellHeight = 320;
constexpr int kNameHeight = 28;
constexpr int kColumns = 6;

struct Language {
    const char* code;
    int id;
};

const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"en", ENGLISH}, {"ja", JAPANESE}, {"zh", CHINESE_TRADITIONAL}, {"sh", CHINESE_SIMPLIFIED}};
    return all;
}

engine::Director& director() {
    return engine::Director::getInstance();
}

template <typename T> T* running() {
    return dynamic_cast<T*>(director().getRunningScene());
}

void tapNode(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 point = node->convertToWorldSpace({size.width / 2, size.height / 2});
    director().getEventDispatcher().touchDown(0, point);
    director().step();
    director().getEventDispatcher().touchUp(0, point);
    director().step();
}

void drag(engine::Vec2 from, engine::Vec2 to) {
    constexpr int kMoves = 10;
    director().getEventDispatcher().touchDown(0, from);
    director().step();
    for (int move = 1; move <= kMoves; ++move) {
        director().getEventDispatcher().touchMove(0, from + (to - from) * (static_cast<float>(move) / kMoves));
        director().step();
    }
    director().getEventDispatcher().touchUp(0, to);
    director().step();
}

BlockPuzzleManager& board() {
    return *Game::getInstance()->getGameManager()->getBlockPuzzleManager();
}

// Frames until the pieces stop.
void settle() {
    for (int frame = 0; frame < 600 && board().isMovingPiece(); ++frame) {
        director().step();
    }
    director().step();
}

// The first of the four strokes across the board that moves a piece; false when none does.
bool swipeOnce(engine::Vec2 centre) {
    const std::pair<GameConstant::MoveDirection, engine::Vec2> strokes[] = {{GameConstant::LEFT, {-150, 0}},
                                                                            {GameConstant::DOWN, {0, -150}},
                                                                            {GameConstant::RIGHT, {150, 0}},
                                                                            {GameConstant::UP, {0, 150}}};
    for (const auto& [direction, stroke] : strokes) {
        if (board().move(direction, true)) {
            drag(centre, centre + stroke);
            settle();
            return true;
        }
    }
    return false;
}

// One language's walk through the screens; the first failure ends it.
class Walk {
public:
    Walk(engine::DesktopHost& host, std::string directory, std::string language)
        : host_(host), directory_(std::move(directory)), language_(std::move(language)) {}

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::vector<std::string>& shots() const { return shots_; }

    // Null (and the walk failed) when the screen's node is not there.
    template <typename T> T* need(T* node, const char* what) {
        if (node == nullptr && failure_.empty()) {
            failure_ = std::string("could not reach ") + what;
        }
        return node;
    }

    void shoot(const std::string& screen) {
        if (failed()) {
            return;
        }
        const std::string path = directory_ + "/" + screen + "-" + language_ + ".png";
        host_.screenshot(path);
        director().step();
        std::vector<std::string> missing;
        for (const std::string& frame : engine::SpriteFrameCache::getInstance().getMissingFrames()) {
            missing.push_back(frame);
        }
        for (const std::string& file : engine::TextureCache::getInstance().getMissingFiles()) {
            missing.push_back(file);
        }
        if (!missing.empty()) {
            failure_ = screen + " asks for pictures that are not there:";
            for (const std::string& name : missing) {
                failure_ += " " + name;
            }
            return;
        }
        if (!std::filesystem::exists(path)) {
            failure_ = "no picture was written for " + screen;
            return;
        }
        const engine::Rect visible{director().getVisibleOrigin(), director().getVisibleSize()};
        engine::Scene* scene = director().getRunningScene();
        for (const engine::TextOverflow& overflow :
             scene != nullptr ? engine::findTextOverflows(*scene, visible) : std::vector<engine::TextOverflow>()) {
            failure_ += (failure_.empty() ? screen + " draws text outside its area: " : "; ") + describe(overflow);
        }
        if (failed()) {
            return;
        }
        shots_.push_back(screen);
    }

private:
    engine::DesktopHost& host_;
    std::string directory_;
    std::string language_;
    std::string failure_;
    std::vector<std::string> shots_;
};

void walkTheGame(Walk& walk) {
    director().advance(1.0);
    walk.need(running<SplashScene>(), "the splash");
    walk.shoot("splash");
    director().advance(2.5);
    TitleScene* title = walk.need(running<TitleScene>(), "the title");
    walk.shoot("title");
    if (walk.failed()) {
        return;
    }
    // The header's pages, each closed as its close button does.
    tapNode(title->getHeader()->getMenuButton());
    director().advance(0.4);
    walk.need(title->getMenuPage(), "the menu page");
    walk.shoot("menu");
    if (walk.failed()) {
        return;
    }
    title->menuLangBtnCallback(nullptr);
    director().advance(0.4);
    walk.need(title->getLangSelectPage(), "the language page");
    walk.shoot("language");
    if (walk.failed()) {
        return;
    }
    title->langSelectCloseCallback(nullptr);
    director().advance(0.4);
    title->menuCloseBtnCallback(nullptr);
    director().advance(0.4);
    tapNode(title->getHeader()->getAchievementButton());
    director().advance(0.4);
    walk.need(title->getAchievementPage(), "the achievement page");
    walk.shoot("achievement");
    if (walk.failed()) {
        return;
    }
    title->achievementCloseBtnCallback(nullptr);
    director().advance(0.4);
    tapNode(title->getStartButton());
    director().advance(0.8);
    UIPopupGameSelectPage* select = walk.need(title->getGameSelectPage(), "the game select page");
    walk.shoot("game-select");
    if (walk.failed()) {
        return;
    }
    tapNode(select->getShopButton());
    director().advance(0.4);
    UIPopupShopPage* shop = walk.need(title->getShopPage(), "the shop");
    walk.shoot("shop");
    if (walk.failed()) {
        return;
    }
    tapNode(shop->getBaseNode()->getChildByName("close"));
    director().advance(0.4);
    tapNode(select->getStartButton());
    director().advance(7.5);
    LoadingScene* loading = walk.need(running<LoadingScene>(), "the loading scene");
    walk.shoot("loading");
    if (walk.failed()) {
        return;
    }
    tapNode(loading->getStartButton());
    director().advance(1.8);
    GameScene* game = walk.need(running<GameScene>(), "the game scene");
    walk.need(game != nullptr ? game->getTutorialSprite() : nullptr, "the tutorial");
    walk.shoot("tutorial");
    if (walk.failed()) {
        return;
    }
    // Four swipes see the tutorial through; a few more put food on the board.
    settle();
    for (int swipe = 0; swipe < 12 && swipeOnce(game->getBoardPosition()); ++swipe) {
    }
    walk.shoot("game");
    if (walk.failed()) {
        return;
    }
    // Past the opening notices, which hang over the buttons.
    director().advance(6.0);
    tapNode(game->getFinishButton());
    director().advance(0.35);
    UIDialogNode* finish = walk.need(game->getDialog(), "the finish dialog");
    walk.shoot("finish-dialog");
    if (walk.failed()) {
        return;
    }
    tapNode(finish->getConfirmButton());
    director().advance(2.55);
    UIPopupToppingPage* toppings = walk.need(game->getToppingPage(), "the topping page");
    walk.shoot("topping");
    if (walk.failed()) {
        return;
    }
    tapNode(toppings->getCompleteButton());
    director().advance(0.35);
    UIDialogNode* complete = walk.need(toppings->getDialog(), "the topping dialog");
    walk.shoot("topping-dialog");
    if (walk.failed()) {
        return;
    }
    tapNode(complete->getConfirmButton());
    director().advance(5.5);
    walk.need(game->getNextButton(), "the result page");
    walk.shoot("result");
}

// A grid of small copies of the screens, each with its name under it, drawn with the art tools' canvas.
bool writeContactSheet(const std::string& directory, const std::string& language, const std::vector<std::string>& shots,
                       std::string& error) {
    artpack::TextPainter text;
    if (!text.ready(error)) {
        return false;
    }
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    artpack::Canvas sheet(kColumns * kCellWidth, rows * (kCellHeight + kNameHeight));
    sheet.fillRoundRect(0, 0, static_cast<float>(sheet.width()), static_cast<float>(sheet.height()), 0,
                        artpack::Rgba{40, 40, 48, 255});
    for (size_t i = 0; i < shots.size(); ++i) {
        const std::string path = directory + "/" + shots[i] + "-" + language + ".png";
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(IMG_Load(path.c_str()), &SDL_FreeSurface);
        if (shot == nullptr) {
            error = "cannot read " + path + ": " + IMG_GetError();
            return false;
        }
        const int x = static_cast<int>(i % kColumns) * kCellWidth;
        const int y = static_cast<int>(i / kColumns) * (kCellHeight + kNameHeight);
        SDL_Rect cell{x, y, kCellWidth, kCellHeight};
        SDL_BlitScaled(shot.get(), nullptr, sheet.surface(), &cell);
        text.draw(sheet, shots[i], static_cast<float>(x), static_cast<float>(y + kCellHeight),
                  static_cast<float>(kCellWidth), kNameHeight, artpack::Rgba{240, 240, 240, 255}, 18);
    }
    const std::string path = directory + "/contact-sheet-" + language + ".png";
    if (!sheet.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

int runTourInEachLanguage(int argc, char** argv) {
    for (const Language& language : languages()) {
        std::vector<std::string> arguments;
        for (int i = 0; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--lang" && i + 1 < argc) {
                ++i;
                continue;
            }
            arguments.push_back(argument);
        }
        arguments.push_back("--lang");
        arguments.push_back(language.code);
        std::vector<char*> spawned;
        for (std::string& argument : arguments) {
            spawned.push_back(argument.data());
        }
        spawned.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, spawned.data(), environ) != 0) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): cannot start the player again\n", language.code);
            return 1;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
        }
    }
    return 0;
}

int runTour(const PlayerOptions& options, engine::DesktopHost& host) {
    std::error_code made;
    std::filesystem::create_directories(options.tour, made);
    int written = 0;
    for (const Language& language : languages()) {
        if (options.tourLanguage != language.code) {
            continue;
        }
        const int id = language.id;
        AppEnvironment::setDeviceLanguageSource([id] { return id; });
        PlayerOptions launched = options;
        // A fresh settings file for each language, so that none inherits another's choice.
        launched.writablePath = options.tour + "/.settings-" + language.code;
        std::filesystem::remove_all(launched.writablePath, made);
        std::filesystem::create_directories(launched.writablePath, made);
        engine::FileUtils::getInstance().setWritablePath(launched.writablePath);
        std::string error;
        if (!launch(launched, host, error)) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): %s\n", language.code, error.c_str());
            return 1;
        }
        // Pictures go to the writable folder unless their path is absolute.
        Walk walk(host, std::filesystem::absolute(options.tour).string(), language.code);
        walkTheGame(walk);
        director().end();
        director().step();
        Game::destroyInstance();
        std::filesystem::remove_all(launched.writablePath, made);
        if (walk.failed()) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): %s\n", language.code, walk.failure().c_str());
            return 1;
        }
        if (!writeContactSheet(options.tour, language.code, walk.shots(), error)) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): %s\n", language.code, error.c_str());
            return 1;
        }
        engine::Log::info(kTag, "%s: %zu screens in %s", language.code, walk.shots().size(), options.tour.c_str());
        written += static_cast<int>(walk.shots().size());
    }
    return written > 0 ? 0 : 1;
}
