/*
 * Checks how GameSpeed::advanceFrame splits one drawn frame into game steps. For each case the
 * director gets a small view and a renderer that only counts its calls; the input callback notes
 * the director's time before each step, and the differences between those times are the step
 * lengths.
 */
#include "desktop/GameSpeed.h"

#include "engine/core/Director.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class CountingRenderer : public engine::Renderer {
public:
    void render(const engine::DrawList&, const engine::GLView&) override { ++frames; }
    int frames = 0;
};

// Each frame steps the game its time times the speed, in equal steps of at most 1/60 s, and draws
// once, after its last step: the soak's fixed 1/60 s steps with one frame drawn in X, and a window's
// uneven frames without long steps.
TEST(GameSpeedTest, AFrameIsEqualStepsOfAtMostOneSixtiethDrawnOnce) {
    struct Case {
        const char* what;
        double speed;
        double frameSeconds;
        int steps;
        double dt;
    };
    // At speed 2.5 a frame is 2.5/60 s of game time, too much for two steps, so three of 2.5/180 s
    // are expected. The stalled window asks for 2 x 10 = 20 s but gets 30 steps of 1/60 s, half a
    // second.
    const Case cases[] = {
        {"speed 1 headless", 1, kFrame, 1, kFrame},
        {"speed 8 headless", 8, kFrame, 8, kFrame},
        {"speed 2.5 headless", 2.5, kFrame, 3, 2.5 * kFrame / 3},
        {"speed 0.5 headless", 0.5, kFrame, 1, kFrame / 2},
        {"a slow window frame", 1, 0.05, 3, 0.05 / 3},
        {"a stalled window", 2, 10, 30, kFrame},
        {"a frame time that is no number", 4, std::numeric_limits<double>::quiet_NaN(), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ProcessState::reset();
        engine::Director& director = engine::Director::getInstance();
        director.setOpenGLView(std::make_unique<engine::GLView>("speed", engine::Size{8, 8}));
        CountingRenderer renderer;
        director.setRenderer(&renderer);

        std::vector<double> startTimes;
        int drawnBeforeLastStep = 0;
        const int steps = GameSpeed(c.speed).advanceFrame(c.frameSeconds, [&] {
            startTimes.push_back(director.getTotalTime());
            // Overwritten at each step, so it ends as the count before the last one; 0 means no
            // earlier step drew.
            drawnBeforeLastStep = renderer.frames;
        });
        // The time after the last step closes the list: n steps give n + 1 times.
        startTimes.push_back(director.getTotalTime());

        EXPECT_EQ(steps, c.steps);
        ASSERT_EQ(startTimes.size(), static_cast<size_t>(c.steps) + 1) << "the input runs before each step";
        for (size_t step = 1; step < startTimes.size(); ++step) {
            EXPECT_NEAR(startTimes[step] - startTimes[step - 1], c.dt, 1e-12) << "step " << step;
        }
        EXPECT_EQ(drawnBeforeLastStep, 0);
        EXPECT_EQ(renderer.frames, 1);
        EXPECT_EQ(director.getRenderer(), &renderer) << "the renderer is back for the next frame";
        // Reset while the local renderer still lives, since the director was given its address.
        engine::ProcessState::reset();
    }
}

} // namespace
