/*
 * Runs the gallery through a fixed number of frames and compares resident memory at an early frame
 * with that at the end. The early reading comes after caches and first-use allocations have had
 * time to fill, so that only continuing growth counts. A launch failure, an unreadable reading and
 * too much growth all give exit status 1.
 */
#include "desktop/MemoryCheck.h"

#include "desktop/Launch.h"
#include "engine/core/Director.h"
#include "engine/desktop/DesktopHost.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kSettleFrames = 1000;
constexpr int kTotalFrames = 10000;
constexpr int kProgressEvery = 1000;
constexpr double kAllowedGrowth = 0.05;

double megabytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    // The first two fields of statm are the total and the resident size, both counted in pages.
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int runMemoryCheck(engine::DesktopHost& host, const PlayerOptions& options) {
    std::string error;
    if (!launchGallery(options, host, error)) {
        std::fprintf(stderr, "kobaru-desktop: %s\n", error.c_str());
        return 1;
    }
    engine::Director& director = engine::Director::getInstance();
    size_t settled = 0;
    for (int frame = 1; frame <= kTotalFrames; ++frame) {
        director.step(kFrameSeconds);
        host.finishFrame();
        if (frame == kSettleFrames) {
            settled = residentBytes();
        }
        if (frame % kProgressEvery == 0) {
            std::fprintf(stderr, "kobaru-desktop --memory-check: frame %d of %d, resident %.1f MB\n", frame,
                         kTotalFrames, megabytes(residentBytes()));
        }
    }
    // Read before the director ends, since teardown could free the memory being measured.
    const size_t last = residentBytes();
    director.end();
    if (settled == 0 || last == 0) {
        std::fprintf(stderr, "kobaru-desktop --memory-check: /proc/self/statm cannot be read\n");
        return 1;
    }
    // From 100 MB settled, 105 MB is the limit; shrinking gives a negative growth and passes. The
    // zero test above also protects this division.
    const double growth = static_cast<double>(last) / static_cast<double>(settled) - 1.0;
    const bool flat = growth <= kAllowedGrowth;
    std::printf("kobaru-desktop --memory-check: SDL %s renderer, resident %.1f MB after %d frames, %.1f MB after %d "
                "(%+.1f %%): %s\n",
                host.canvas().driver().c_str(), megabytes(settled), kSettleFrames, megabytes(last), kTotalFrames,
                growth * 100.0, flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
