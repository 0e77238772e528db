#include "app/AppDelegate.h"
#include "desktop/AutoplaySoak.h"
#include "desktop/Explore.h"
#include "desktop/Launch.h"
#include "desktop/MemoryCheck.h"
#include "desktop/PlayerLoop.h"
#include "desktop/PlayerOptions.h"
#include "desktop/Tour.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/InputScript.h"
#include "engine/desktop/SdlSystem.h"

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

// Pictures are decoded on worker threads and freed on the main one. Left to glibc, the mapping
// threshold climbs to the largest picture freed so far, and later pictures land in the workers'
// arenas, which keep the memory after the free. A fixed threshold gives every sheet-sized buffer its
// own mapping, returned when it goes. Smaller ones stay in the arenas: at 1 MiB, buffers the frames
// allocate were mapped anew each time and the autoplay soak ran a fifth slower.
constexpr int kOwnMappingFromBytes = 4 << 20;
// A fixed mapping threshold also leaves the trim threshold at 128 KiB, so the software renderer's
// frame-sized scratch surfaces (SDL makes and frees one per scaled copy) went back to the system at
// every free and were faulted in again at the next: a third of a frame's time in the kernel.
constexpr int kKeepFreedTopBytes = 32 << 20;

} // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
    mallopt(M_TRIM_THRESHOLD, kKeepFreedTopBytes);
    PlayerOptions options;
    std::string error;
    if (!parsePlayerOptions(argc, argv, engine::SdlSystem::displayAvailable(), options, error)) {
        std::fprintf(stderr, "kobaru-desktop: %s\n%s", error.c_str(), playerUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(playerUsage(), stdout);
        return 0;
    }
    if (!options.tour.empty() && options.tourLanguage == "all") {
        return runTourInEachLanguage(argc, argv);
    }
    engine::InputScript script;
    if (!options.script.empty()) {
        const std::string text = engine::FileUtils::getInstance().getStringFromFile(options.script);
        if (text.empty() && !engine::FileUtils::getInstance().isFileExist(options.script)) {
            std::fprintf(stderr, "kobaru-desktop: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        if (!script.parse(text, error)) {
            std::fprintf(stderr, "kobaru-desktop: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    }

    engine::DesktopHost::Options hostOptions;
    hostOptions.title = AppDelegate::VIEW_NAME;
    hostOptions.frame = options.frame;
    hostOptions.headless = options.headless;
    hostOptions.audio = options.audio && !options.bench && !options.memoryCheck;
    hostOptions.softwareRenderer = options.softwareRenderer;
    hostOptions.audioClosedByProcessExit = true;
    std::unique_ptr<engine::DesktopHost> host = engine::DesktopHost::create(hostOptions, error);
    if (host == nullptr && !hostOptions.headless) {
        std::fprintf(stderr, "kobaru-desktop: %s; running headless instead\n", error.c_str());
        hostOptions.headless = true;
        host = engine::DesktopHost::create(hostOptions, error);
    }
    if (host == nullptr) {
        std::fprintf(stderr, "kobaru-desktop: %s\n", error.c_str());
        return 1;
    }
    if (!configureResources(options, *host, error)) {
        std::fprintf(stderr, "kobaru-desktop: %s\n", error.c_str());
        return 1;
    }
    if (options.bench) {
        engine::Director::getInstance().setDisplayStats(options.stats);
        return runBench(*host, options);
    }
    if (options.memoryCheck) {
        return runMemoryCheck(*host, options);
    }
    if (!options.tour.empty()) {
        return runTour(options, *host);
    }
    if (options.explore) {
        return runExplore(options, *host, argc, argv);
    }
    if (!launch(options, *host, error)) {
        std::fprintf(stderr, "kobaru-desktop: %s\n", error.c_str());
        return 1;
    }
    if (options.autoplay && !options.board && options.games > 0 && host->headless()) {
        return runAutoplaySoak(*host, options);
    }
    // After the launch, which sets the statistics by the game's mode.
    engine::Director::getInstance().setDisplayStats(options.stats);
    return runPlayer(*host, options, options.script.empty() ? nullptr : &script);
}
