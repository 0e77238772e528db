/*
 * Times director ticks and reduces them to a few figures per scene. Both measuring functions
 * collect milliseconds through timeFrame and pass them to summarise; they differ in when they
 * stop, after a fixed count or once a condition fails. printFrameTimes then writes the results as
 * a table.
 */
#include "desktop/FrameBench.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

FrameTimes summarise(const std::string& scene, std::vector<double>& milliseconds) {
    FrameTimes times;
    times.scene = scene;
    times.frames = milliseconds.size();
    // With no frames the figures stay 0, which avoids indexing an empty list and dividing by zero.
    if (milliseconds.empty()) {
        return times;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const size_t n = milliseconds.size();
    // Times of 1, 2, 4 and 9 ms give a median of (2 + 4) / 2 = 3 ms.
    times.medianMs = n % 2 == 1 ? milliseconds[n / 2] : (milliseconds[n / 2 - 1] + milliseconds[n / 2]) / 2;
    // Nearest rank: the smallest time that at least 99% of the frames do not exceed.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // For 150 frames the rank is ceil(148.5) = 149, index 148. For 50 frames it is 50, simply the
    // slowest frame.
    times.p99Ms = milliseconds[std::max<size_t>(rank, 1) - 1];
    const double mean = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) / static_cast<double>(n);
    // Taken from the mean, not the median, so slow frames lower it: 1, 2, 4 and 9 ms average 4 ms,
    // or 250 frames per second.
    times.framesPerSecond = mean > 0 ? 1000.0 / mean : 0;
    return times;
}

namespace {

// One director tick and the finish, in milliseconds.
double timeFrame(const std::function<void()>& finishFrame) {
    // The steady clock does not jump when the system time is adjusted.
    const auto start = std::chrono::steady_clock::now();
    engine::Director::getInstance().step();
    finishFrame();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

FrameTimes measureFrames(const std::string& scene, int warmup, int frames, const std::function<void(int)>& beforeFrame,
                         const std::function<void()>& finishFrame) {
    engine::Director& director = engine::Director::getInstance();
    for (int i = 0; i < warmup; ++i) {
        beforeFrame(i);
        director.step();
        finishFrame();
    }
    std::vector<double> milliseconds;
    // A negative count becomes 0 here; cast directly to size_t it would ask for an enormous
    // reservation.
    milliseconds.reserve(static_cast<size_t>(std::max(0, frames)));
    for (int i = 0; i < frames; ++i) {
        // Numbering carries on from the warm-up: after 10 warm-up frames the first timed one is
        // 10.
        beforeFrame(warmup + i);
        milliseconds.push_back(timeFrame(finishFrame));
    }
    return summarise(scene, milliseconds);
}

FrameTimes measureFramesWhile(const std::string& scene, int limit, const std::function<bool()>& running,
                              const std::function<void(int)>& beforeFrame, const std::function<void()>& finishFrame) {
    std::vector<double> milliseconds;
    // The limit is tested first, so running() is not asked again once it is reached. If running()
    // is false at the start, the summary is all zeros.
    for (int i = 0; i < limit && running(); ++i) {
        beforeFrame(i);
        milliseconds.push_back(timeFrame(finishFrame));
    }
    return summarise(scene, milliseconds);
}

void printFrameTimes(const std::vector<FrameTimes>& results, std::FILE* out) {
    std::fprintf(out, "%-22s %7s %9s %11s %9s %10s\n", "scene", "frames", "fps", "median ms", "p99 ms", "x 60 fps");
    for (const FrameTimes& r : results) {
        // The last column is the multiple of 60 frames per second: 240 prints as 4.0.
        std::fprintf(out, "%-22s %7zu %9.0f %11.3f %9.3f %10.1f\n", r.scene.c_str(), r.frames, r.framesPerSecond,
                     r.medianMs, r.p99Ms, r.framesPerSecond / 60.0);
    }
}
