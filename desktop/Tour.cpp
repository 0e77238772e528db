/*
 * Photographs the game's screens in a given language and gathers the pictures on a contact sheet.
 * runTour does one language in this process: it prepares an empty settings folder, launches the
 * game, walks the title and then the game, takes everything down and draws the sheet from the PNGs
 * on disk. runTourInEachLanguage covers all languages by starting the player again for each, one
 * after the other, so nothing held in memory passes from one language to the next.
 */
#include "desktop/Tour.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "desktop/Launch.h"
#include "desktop/TourGameWalk.h"
#include "desktop/TourTitleWalk.h"
#include "desktop/TourWalk.h"
#include "model/GameRandom.h"
#include "platform/AdsManager.h"
#include "services/LanguageCode.h"
#include "storage/DataManager.h"

#include "artpack/Canvas.h"
#include "artpack/TextPainter.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/gles/PngCodec.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTag = "tour";
constexpr int kCellWidth = 150;
// Keeps the shape of the default 720 x 1280 frame: 150 * 1280 / 720 is 266.7, rounded up. Frames
// of another shape are stretched into the cell.
constexpr int kCellHeight = 267;
constexpr int kNameHeight = 24;
constexpr int kColumns = 8;
constexpr long kSeed = 20261225;

// The code goes into file names and --lang; the id is what the game is told as the device's
// language.
struct Language {
    const char* code;
    int id;
};

// The codes have to match the choices --lang accepts, apart from "all", or a child player would
// refuse its own arguments.
const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"en", ENGLISH}, {"ja", JAPANESE}, {"zh", CHINESE_TRADITIONAL}, {"sh", CHINESE_SIMPLIFIED}};
    return all;
}

// A grid of small copies of the screens, each with its name under it, drawn with the art tools' canvas.
bool writeContactSheet(const std::string& directory, const std::string& language, const std::vector<std::string>& shots,
                       std::string& error) {
    artpack::TextPainter text;
    if (!text.ready(error)) {
        return false;
    }
    // Rounds up, so a part-filled last row has its place: 17 shots give (17 + 7) / 8 = 3 rows and
    // 16 give 2.
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    artpack::Canvas sheet(kColumns * kCellWidth, rows * (kCellHeight + kNameHeight));
    sheet.fillRoundRect(0, 0, static_cast<float>(sheet.width()), static_cast<float>(sheet.height()), 0,
                        artpack::Rgba{40, 40, 48, 255});
    for (size_t i = 0; i < shots.size(); ++i) {
        // Must be the name under which the walk saved the shot. One picture that cannot be read
        // fails the whole sheet.
        const std::string path = directory + "/" + shots[i] + "-" + language + ".png";
        engine::Image pixels;
        if (!engine::PngCodec::decode(engine::FileUtils::getInstance().getDataFromFullPath(path), pixels)) {
            error = "cannot read " + path;
            return false;
        }
        // The surface uses the memory of pixels without copying it, so pixels has to outlive it;
        // being declared first, it is destroyed last. SDL_FreeSurface leaves such borrowed memory
        // alone. The pitch is 4 bytes for each pixel of the width.
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4,
                                               SDL_PIXELFORMAT_RGBA32),
            &SDL_FreeSurface);
        if (shot == nullptr) {
            error = "cannot read " + path + ": " + SDL_GetError();
            return false;
        }
        // Fills the grid row by row: shot 10 is in column 2 of row 1, at x = 300 and y = 267 + 24
        // = 291.
        const int x = static_cast<int>(i % kColumns) * kCellWidth;
        const int y = static_cast<int>(i / kColumns) * (kCellHeight + kNameHeight);
        SDL_Rect cell{x, y, kCellWidth, kCellHeight};
        SDL_BlitScaled(shot.get(), nullptr, sheet.surface(), &cell);
        text.draw(sheet, shots[i], static_cast<float>(x), static_cast<float>(y + kCellHeight),
                  static_cast<float>(kCellWidth), kNameHeight, artpack::Rgba{240, 240, 240, 255}, 15);
    }
    const std::string path = directory + "/contact-sheet-" + language + ".png";
    if (!sheet.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

// Stops at the first language that fails and returns that player's exit status, or 1 when there is
// none to pass on.
int runTourInEachLanguage(int argc, char** argv) {
    for (const Language& language : languages()) {
        std::vector<std::string> arguments;
        for (int i = 0; i < argc; ++i) {
            const std::string argument = argv[i];
            // Drops the caller's --lang together with its value, so that the one added below is
            // the one that counts and a child does not see "all" again.
            if (argument == "--lang" && i + 1 < argc) {
                ++i;
                continue;
            }
            arguments.push_back(argument);
        }
        arguments.push_back("--lang");
        arguments.push_back(language.code);
        std::vector<char*> spawned;
        // Runs after the list is complete: the pointers lead into the strings, and a further
        // push_back could move them. The strings must stay alive until the spawn call, and the
        // null ends the argument list.
        for (std::string& argument : arguments) {
            spawned.push_back(argument.data());
        }
        spawned.push_back(nullptr);
        pid_t child = 0;
        // On Linux this path leads to the running program itself, whatever argv[0] says or the
        // current folder is. posix_spawn returns the error number directly, 0 for success.
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, spawned.data(), environ) != 0) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): cannot start the player again\n", language.code);
            return 1;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // A child that exited with 3 gives 3. One killed by a signal has no exit status and
            // gives 1, and so does a failed waitpid, where status is still 0.
            return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
        }
    }
    return 0;
}

// Handles a single language. "all" matches none of the codes, so it would write nothing and return
// 1; that case belongs to runTourInEachLanguage.
int runTour(const PlayerOptions& options, engine::DesktopHost& host) {
    std::error_code made;
    // Absolute, because the host writes a relative screenshot path into the settings folder.
    const std::string directory = std::filesystem::absolute(options.tour, made).lexically_normal().string();
    std::filesystem::create_directories(directory, made);
    int written = 0;
    for (const Language& language : languages()) {
        if (options.tourLanguage != language.code) {
            continue;
        }
        const int id = language.id;
        // Set before the launch, so the game finds the language when it starts. The id is captured
        // by value because the source stays installed after this turn of the loop.
        AppEnvironment::setDeviceLanguageSource([id] { return id; });
        PlayerOptions launched = options;
        // A fresh settings file for each language, so that none inherits another's choice.
        launched.writablePath = directory + "/.settings-" + language.code;
        // Clears what a run that broke off may have left, then makes the folder empty again before
        // anything is saved or launched.
        std::filesystem::remove_all(launched.writablePath, made);
        std::filesystem::create_directories(launched.writablePath, made);
        engine::FileUtils::getInstance().setWritablePath(launched.writablePath);
        if (!options.server.empty()) {
            // The cross promotion shows from the second launch on: the player has launched once.
            DataManager::getInstance().saveData(AdsManager::LAUNCH_COUNT_KEY, 0, false);
        }
        std::string error;
        if (!launch(launched, host, error)) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): %s\n", language.code, error.c_str());
            return 1;
        }
        // The same board for the same swipes in every run.
        GameRandom::seed(kSeed);
        TourWalk walk(host, directory, language.code);
        // The title comes first, as the walk through the game continues in the same running game.
        walkTheTitle(walk, !options.server.empty());
        walkTheGame(walk);
        // The director is ended and stepped once more before the game instance is destroyed, and
        // the settings folder goes last. All of it comes before the test for failure, so a failed
        // walk is taken down as well.
        engine::Director::getInstance().end();
        engine::Director::getInstance().step();
        Game::destroyInstance();
        std::filesystem::remove_all(launched.writablePath, made);
        if (walk.failed()) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): %s\n", language.code, walk.failure().c_str());
            return 1;
        }
        // Drawn only after a walk without failure, because it needs the file of each shot in the
        // list.
        if (!writeContactSheet(directory, language.code, walk.shots(), error)) {
            std::fprintf(stderr, "kobaru-desktop: tour (%s): %s\n", language.code, error.c_str());
            return 1;
        }
        engine::Log::info(kTag, "%s: %zu screens in %s", language.code, walk.shots().size(), directory.c_str());
        written += static_cast<int>(walk.shots().size());
    }
    // A run that produced no picture counts as failed, even though no step reported an error.
    return written > 0 ? 0 : 1;
}
