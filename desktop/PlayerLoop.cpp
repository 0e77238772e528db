/*
 * Runs the player's frame loop and the benchmarks. In the loop, one clock decides when script
 * steps and the screenshot are due: each pass polls the host, feeds the due input, asks for the
 * screenshot, refreshes the missing-files notice and then advances one frame. The benchmark times
 * the gallery and the sprites, unless only the game is wanted, then a whole game, and prints its
 * table only when every part succeeded.
 */
#include "desktop/PlayerLoop.h"

#include "desktop/ArtPackCatalogue.h"
#include "desktop/FrameBench.h"
#include "desktop/GalleryScene.h"
#include "desktop/GameInPlayBench.h"
#include "desktop/GameSpeed.h"
#include "desktop/Launch.h"
#include "desktop/MissingFilesNotice.h"
#include "desktop/SpriteBenchScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ScrollView.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/InputScript.h"
#include "sim/GameAutoplay.h"

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 3.0;
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

void takeStep(engine::DesktopHost& host, const engine::InputScript::Step& step) {
    engine::EventDispatcher& input = engine::Director::getInstance().getEventDispatcher();
    using Kind = engine::InputScript::Kind;
    switch (step.kind) {
    case Kind::Down:
        // Every scripted touch uses id 0, so a script plays a single finger.
        input.touchDown(0, step.point);
        break;
    case Kind::Move:
        input.touchMove(0, step.point);
        break;
    case Kind::Up:
        input.touchUp(0, step.point);
        break;
    case Kind::KeyPress:
        host.input().pressKey(step.key);
        break;
    case Kind::Background:
        host.input().enterBackground();
        break;
    case Kind::Foreground:
        host.input().enterForeground();
        break;
    case Kind::Screenshot:
        host.screenshot(step.file);
        break;
    case Kind::Quit:
        host.requestQuit();
        break;
    }
}

// One frame: real time in a window, kFrame headless, times the speed; input runs before each step.
// A stopped frame loop (background) still shows its last frame.
void frame(engine::DesktopHost& host, const PlayerOptions& options, double frameSeconds,
           const std::function<void()>& input) {
    // Headless frames have a fixed length however long drawing takes. At speed 2, 1/60 s becomes
    // 2/60 s of game time, taken as two steps of which only the second is drawn.
    if (host.headless() || options.speed != 1) {
        GameSpeed(options.speed).advanceFrame(host.headless() ? kFrame : frameSeconds, input);
    } else {
        input();
        engine::Director::getInstance().mainLoop();
    }
    host.finishFrame();
}

} // namespace

int runPlayer(engine::DesktopHost& host, const PlayerOptions& options, engine::InputScript* script) {
    const bool headless = host.headless();
    const bool wantsShot = headless || !options.screenshot.empty();
    // An explicit time wins, then 3 s when a shot is wanted; -1 means never. Headless runs get a
    // time even with no file named, because reaching it is what ends them.
    const double shotAt = options.after >= 0 ? options.after : (wantsShot ? kDefaultHeadlessSeconds : -1);
    bool shotTaken = false;
    double clock = 0;
    std::unique_ptr<GameAutoplay> autoplay =
        options.autoplay && !options.board ? std::make_unique<GameAutoplay>(options.seed) : nullptr;
    // Debug builds always say what is missing; release builds with the frame statistics.
    const bool showMissing = kDebugBuild || options.stats;
    size_t missingShown = 0;
    const std::function<void()> input = [&autoplay] {
        if (autoplay != nullptr) {
            autoplay->step();
        }
    };
    // The first frame has no measured predecessor, so it is given the nominal length.
    double frameSeconds = kFrame;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (host.pollEvents()) {
        if (script != nullptr) {
            // Due steps are taken before the frame advances, so their input counts in this pass.
            for (const engine::InputScript::Step& step : script->takeDue(clock)) {
                takeStep(host, step);
            }
        }
        // The clock is a sum of fractions: after 180 headless frames it may fall a hair short of 3
        // s, and without the tolerance the shot would come one frame late.
        const bool shotDue = !shotTaken && shotAt >= 0 && clock + 1e-9 >= shotAt;
        if (shotDue) {
            if (!options.screenshot.empty()) {
                host.screenshot(options.screenshot);
            }
            // Set even when no file was named, since the headless exit below depends on it.
            shotTaken = true;
        }
        // The list is fetched and the line rebuilt only when the count has changed, not on each
        // frame.
        if (showMissing && host.missingFileCount() != missingShown) {
            const std::vector<std::string> missing = host.missingFiles();
            host.renderer().setNotice(missingFilesNotice(missing));
            missingShown = host.missingFileCount();
        }
        frame(host, options, frameSeconds, input);
        if (headless) {
            // Headless, the clock counts game time: at speed 4 each pass adds 4/60 s, so a shot
            // due at 3 s comes after 45 frames. In a window it counts real time, whatever the
            // speed.
            clock += kFrame * options.speed;
            // Ended by the screenshot time, unless a script still has steps to take.
            const bool scriptRunning = script != nullptr && !script->finished();
            if (shotTaken && !scriptRunning) {
                // The capture's completion waits in the main-thread queue, which unwrittenScreenshots()
                // below runs: no further frame needs drawing for it.
                break;
            }
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double spent = static_cast<double>(now - last) / ticksPerSecond;
        if (spent < kFrame) {
            // Cut to whole milliseconds: after 10 ms of work, 6.67 ms remain and 6 are asked for.
            SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
        }
        // Read again after the delay, so the next frame advances by the true length of this one,
        // sleep included.
        const Uint64 after = SDL_GetPerformanceCounter();
        frameSeconds = static_cast<double>(after - last) / ticksPerSecond;
        clock += frameSeconds;
        last = after;
    }
    int status = 0;
    // Reached when the host stops polling, by a quit step for instance, before the clock gets to
    // the screenshot time.
    if (!options.screenshot.empty() && !shotTaken) {
        engine::Log::error("desktop", "the player ended before the screenshot %s was due", options.screenshot.c_str());
        status = 1;
    }
    const int unwritten = host.unwrittenScreenshots();
    if (unwritten > 0) {
        engine::Log::error("desktop", "%d screenshot%s not written", unwritten, unwritten == 1 ? " was" : "s were");
        status = 1;
    }
    engine::Director::getInstance().end();
    return status;
}

namespace {

// The gallery still and scrolling, then 300 animated sprites, each after a warm-up.
bool timeGalleryAndSprites(engine::DesktopHost& host, const PlayerOptions& options, std::vector<FrameTimes>& results,
                           std::string& error) {
    constexpr int kWarmup = 60;
    constexpr int kFrames = 600;
    constexpr int kSprites = 300;
    if (!launchGallery(options, host, error)) {
        return false;
    }
    const auto finish = [&host] {
        host.canvas().finish();
    };
    // The software renderer takes over a minute for all of it: say what runs.
    constexpr int kProgressEvery = 200;
    const auto timeScene = [&](const char* scene, const std::function<void(int)>& beforeFrame) {
        std::fprintf(stderr, "kobaru-desktop --bench: %s, %d frames after %d of warm-up\n", scene, kFrames, kWarmup);
        results.push_back(measureFrames(
            scene, kWarmup, kFrames,
            [&](int i) {
                // Negative during the warm-up, so progress counts timed frames only: frame 260 is
                // reported as 200 of 600.
                const int timed = i - kWarmup;
                if (timed > 0 && timed % kProgressEvery == 0) {
                    std::fprintf(stderr, "kobaru-desktop --bench: %s, %d of %d frames\n", scene, timed, kFrames);
                }
                beforeFrame(i);
            },
            finish));
    };
    engine::Director& director = engine::Director::getInstance();
    // An untimed step lets the launched gallery settle as the running scene before it is fetched
    // and measured.
    director.step();
    auto* gallery = dynamic_cast<GalleryScene*>(director.getRunningScene());
    timeScene("gallery (still)", [](int) {});
    const float range = gallery->scrollView()->getInnerContainerSize().height;
    timeScene("gallery (scrolling)", [gallery, range](int i) {
        // Moves 23 units a frame and wraps at the grid's height: for a height of 1000, frame 43
        // asks for 989 and frame 44 for 12. The lower bound of 1 keeps the remainder from dividing
        // by zero.
        gallery->scrollTo(static_cast<float>((i * 23) % static_cast<int>(std::max(1.0f, range))));
    });

    director.replaceScene(SpriteBenchScene::create(kSprites));
    director.step();
    timeScene("300 animated sprites", [](int) {});
    director.end();
    return true;
}

} // namespace

int runBench(engine::DesktopHost& host, const PlayerOptions& options) {
    std::vector<FrameTimes> results;
    const auto finish = [&host] {
        host.canvas().finish();
    };
    std::string error;
    // --scene game: only the game in play, which scripts/anchor-figures compares.
    if (options.scene != "game" && !timeGalleryAndSprites(host, options, results, error)) {
        std::fprintf(stderr, "kobaru-desktop: %s\n", error.c_str());
        return 1;
    }
    FrameTimes game;
    // Called after the gallery and sprite scenes have been ended, because it launches the game
    // afresh from its splash.
    if (!timeGameInPlay(host, options, finish, game, error)) {
        std::fprintf(stderr, "kobaru-desktop: %s\n", error.c_str());
        return 1;
    }
    results.push_back(game);

    const engine::Size frame = engine::Director::getInstance().getOpenGLView()->getFrameSize();
    std::printf("kobaru-desktop --bench: headless, SDL %s renderer, frame %.0fx%.0f\n", host.canvas().driver().c_str(),
                frame.width, frame.height);
    // The figures go to stdout and the progress lines to stderr, so redirecting stdout keeps
    // progress out of the table.
    printFrameTimes(results, stdout);
    return 0;
}
