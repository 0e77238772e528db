#include "desktop/GameSpeed.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStep = 1.0 / 60.0;
// A frame of exactly n steps' time is n steps, whatever the rounding.
constexpr double kTolerance = 1e-9;

} // namespace

int GameSpeed::advanceFrame(double frameSeconds, const std::function<void()>& beforeStep) const {
    engine::Director& director = engine::Director::getInstance();
    const double seconds = (frameSeconds > 0 ? std::min(frameSeconds, kMaxFrameSeconds) : 0.0) * speed_;
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kStep - kTolerance)));
    const double dt = seconds / steps;
    // Drawing is most of a headless frame's cost; the steps in between are never shown.
    engine::Renderer* renderer = director.getRenderer();
    director.setRenderer(nullptr);
    for (int step = 1; step <= steps; ++step) {
        if (step == steps) {
            director.setRenderer(renderer);
        }
        if (beforeStep) {
            beforeStep();
        }
        director.step(dt);
    }
    return steps;
}
