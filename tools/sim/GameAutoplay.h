#pragma once

#include "sim/SimPlayer.h"

#include "engine/core/Vec2.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace engine {
class Node;
}

// Plays the real game through its input, one frame at a time, as a player would: taps on the title's
// and the game select's start buttons, the loading scene's start, swipes across the board chosen by
// the simulator's policy, the end button of the continue page, the finish of the toppings with their
// dialog, the review page's close, the result page's next and the play-again button on the score page. Drive it from
// the frame loop: step() queues or sends this frame's input; the caller then steps the director.
class GameAutoplay {
public:
    explicit GameAutoplay(uint32_t seed, SimPolicy policy = SimPolicy::Greedy) : player_(seed, policy) {}

    // This frame's input, if any.
    void step();

    // Games played to their score page and started again.
    int gamesPlayed() const { return gamesPlayed_; }
    // Called once each time a new game's loading scene is ready to start (the previous game gone).
    void setReadyForGame(std::function<void()> ready) { readyForGame_ = std::move(ready); }

private:
    void act();
    void tap(const engine::Node* node);
    void swipe(engine::Vec2 from, engine::Vec2 to);
    void actOnGame();

    SimPlayer player_;
    // Input still to send, one entry a frame.
    std::deque<std::function<void()>> pending_;
    int waitFrames_ = 0;
    int gamesPlayed_ = 0;
    bool loadingSeen_ = false;
    // The score page's play-again was tapped; the game counts once its scene has gone.
    bool retried_ = false;
    std::function<void()> readyForGame_;
};
