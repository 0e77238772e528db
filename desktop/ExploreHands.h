#pragma once

#include "engine/core/Vec2.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class DesktopHost;
}

// The explorer's input, one line of the step log at a time, turned into events sent a frame apart
// through the same paths as a finger, a key or the system's lifecycle:
//   tap X Y                  down and up
//   drag X1 Y1 X2 Y2 MOVES   down, MOVES moves along the line, up
//   pinch X Y FROM TO        two fingers FROM apart about (X, Y), spread or closed to TO apart
//   back                     the back key
//   background FRAMES        to the background, FRAMES frames there, back to the foreground
//   stall SECONDS            one frame that takes SECONDS of game time
//   wait FRAMES              nothing for FRAMES frames
// Points are design units, written with one decimal, so a replay sends the very same events.
class ExploreHands {
public:
    explicit ExploreHands(engine::DesktopHost& host) : host_(host) {}

    static std::string tap(engine::Vec2 at);
    static std::string drag(engine::Vec2 from, engine::Vec2 to, int moves);
    static std::string pinch(engine::Vec2 centre, float from, float to);
    static std::string wait(int frames);

    // Queues the line's events; false, with the reason, for a line these hands do not take.
    bool take(const std::string& line, std::string& error);
    bool busy() const { return !frames_.empty(); }
    // This frame's events, before the director steps.
    void step();
    // The game time a stall adds, once, when its frame is stepped.
    double takeStalledSeconds();

private:
    void touch(int finger, engine::Vec2 at, int phase);

    engine::DesktopHost& host_;
    std::deque<std::function<void()>> frames_;
    double stalled_ = 0;
};
