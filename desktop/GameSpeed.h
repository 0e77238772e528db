#pragma once

#include <functional>

// Game time at a multiple of the frame's time (--speed). Each frame advances the game speed x the
// frame's seconds, in equal steps of at most 1/60 s, and only its last step is drawn: headless, where
// a frame is 1/60 s, a whole speed X is X fixed 1/60 s steps per drawn frame.
class GameSpeed {
public:
    static constexpr double kMin = 0.25;
    static constexpr double kMax = 16;
    // Game time of one frame at most, so a stalled window does not come back in a burst of steps.
    static constexpr double kMaxFrameSeconds = 0.25;

    explicit GameSpeed(double speed) : speed_(speed) {}

    // Steps the director through one frame; beforeStep (an autoplay's input) runs before each step.
    // Returns the steps taken.
    int advanceFrame(double frameSeconds, const std::function<void()>& beforeStep) const;

private:
    double speed_;
};
