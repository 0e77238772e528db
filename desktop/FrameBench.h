#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Frame times of the running scene: each frame is one director tick (actions, updates, the visit into
// the draw list and the render into the frame canvas).
struct FrameTimes {
    std::string scene;
    size_t frames = 0;
    double framesPerSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

// Ticks `warmup` untimed frames, then times `frames` frames; beforeFrame(i) runs untimed before each,
// finishFrame (waiting for the pixels) timed after each.
FrameTimes measureFrames(const std::string& scene, int warmup, int frames, const std::function<void(int)>& beforeFrame,
                         const std::function<void()>& finishFrame);

// Times frames while running() holds before each, at most `limit` of them; beforeFrame(i) runs untimed
// before each, finishFrame timed after each.
FrameTimes measureFramesWhile(const std::string& scene, int limit, const std::function<bool()>& running,
                              const std::function<void(int)>& beforeFrame, const std::function<void()>& finishFrame);

// Summary figures of per-frame milliseconds (the frame list is sorted in place).
FrameTimes summarise(const std::string& scene, std::vector<double>& milliseconds);

void printFrameTimes(const std::vector<FrameTimes>& results, std::FILE* out);
