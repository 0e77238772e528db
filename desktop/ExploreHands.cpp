/*
 * Writes steps as text and turns such text back into input, spread over frames. The static
 * functions build the lines; take() checks one and queues a function for each frame it needs, and
 * step() runs one of them per call, until busy() is false. Since coordinates are rounded when the
 * line is written and events are made from the line, a first run and its replay work with the same
 * numbers.
 */
#include "desktop/ExploreHands.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/desktop/DesktopHost.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr int kDown = 0;
constexpr int kMove = 1;
constexpr int kUp = 2;
// With the down and the up, a pinch takes 10 frames.
constexpr int kPinchMoves = 8;
// A minute at 60 frames a second; it limits how much one line can put into the queue.
constexpr int kMaxFrames = 60 * 60;
constexpr double kMaxStall = 5.0;

// One decimal: 12.34 becomes 12.3, and that is the point touched.
std::string point(engine::Vec2 at) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", at.x, at.y);
    return text;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

std::string ExploreHands::tap(engine::Vec2 at) {
    return "tap " + point(at);
}

std::string ExploreHands::drag(engine::Vec2 from, engine::Vec2 to, int moves) {
    return "drag " + point(from) + " " + point(to) + " " + std::to_string(moves);
}

std::string ExploreHands::pinch(engine::Vec2 centre, float from, float to) {
    return "pinch " + point(centre) + " " + number(from) + " " + number(to);
}

std::string ExploreHands::wait(int frames) {
    return "wait " + std::to_string(frames);
}

// A finger must go down, move and come up in that order under one number; take() queues its events
// so.
void ExploreHands::touch(int finger, engine::Vec2 at, int phase) {
    engine::EventDispatcher& input = engine::Director::getInstance().getEventDispatcher();
    if (phase == kDown) {
        input.touchDown(finger, at);
    } else if (phase == kMove) {
        input.touchMove(finger, at);
    } else {
        input.touchUp(finger, at);
    }
}

// Every check comes before the first push, so a refused line leaves the queue as it was. Events go
// behind those still waiting. Words after the expected ones are not read, which lets a tap carry a
// button's name. An empty line is refused like an unknown kind.
bool ExploreHands::take(const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    const auto bad = [&] {
        error = "cannot read the step \"" + line + "\"";
        return false;
    };
    if (kind == "tap") {
        engine::Vec2 at;
        if (!(words >> at.x >> at.y)) {
            return bad();
        }
        frames_.push_back([this, at] { touch(0, at, kDown); });
        frames_.push_back([this, at] { touch(0, at, kUp); });
    } else if (kind == "drag") {
        engine::Vec2 from;
        engine::Vec2 to;
        int moves = 0;
        // At least one move, as the line is divided by their number.
        if (!(words >> from.x >> from.y >> to.x >> to.y >> moves) || moves < 1 || moves > kMaxFrames) {
            return bad();
        }
        frames_.push_back([this, from] { touch(0, from, kDown); });
        for (int move = 1; move <= moves; ++move) {
            // From x 100 to 250 in 10 moves: 115, 130 and so on; the last move lands on the end
            // point, where the finger then lifts.
            const engine::Vec2 at = from + (to - from) * (static_cast<float>(move) / static_cast<float>(moves));
            frames_.push_back([this, at] { touch(0, at, kMove); });
        }
        frames_.push_back([this, to] { touch(0, to, kUp); });
    } else if (kind == "pinch") {
        engine::Vec2 centre;
        float from = 0;
        float to = 0;
        if (!(words >> centre.x >> centre.y >> from >> to)) {
            return bad();
        }
        // The fingers lie level, half the distance to each side: 100 apart about x 300 is 250 and
        // 350. The centre is captured by value because the queued functions run after take() has
        // returned.
        const auto fingers = [this, centre](float apart, int phase) {
            touch(0, centre - engine::Vec2{apart / 2, 0}, phase);
            touch(1, centre + engine::Vec2{apart / 2, 0}, phase);
        };
        frames_.push_back([fingers, from] { fingers(from, kDown); });
        for (int move = 1; move <= kPinchMoves; ++move) {
            // From 40 to 200 the distance grows by 20 a move: 60, 80, up to 200.
            const float apart = from + (to - from) * static_cast<float>(move) / kPinchMoves;
            frames_.push_back([fingers, apart] { fingers(apart, kMove); });
        }
        frames_.push_back([fingers, to] { fingers(to, kUp); });
    } else if (kind == "back") {
        frames_.push_back([this] { host_.input().pressKey(engine::KeyCode::Back); });
    } else if (kind == "background") {
        int frames = 0;
        if (!(words >> frames) || frames < 0 || frames > kMaxFrames) {
            return bad();
        }
        frames_.push_back([this] { host_.input().enterBackground(); });
        for (int frame = 0; frame < frames; ++frame) {
            // An empty function still uses up a call of step(), which is how time passes here.
            frames_.push_back([] {});
        }
        frames_.push_back([this] { host_.input().enterForeground(); });
    } else if (kind == "stall") {
        double seconds = 0;
        // Written as a negated range so that a value that is not a number is refused too.
        if (!(words >> seconds) || !(seconds >= 0 && seconds <= kMaxStall)) {
            return bad();
        }
        frames_.push_back([this, seconds] {
            // Steps the director from within the event, ahead of the frame's own step; the length
            // is noted for takeStalledSeconds().
            engine::Director::getInstance().step(seconds);
            stalled_ += seconds;
        });
    } else if (kind == "wait") {
        int frames = 0;
        if (!(words >> frames) || frames < 0 || frames > kMaxFrames) {
            return bad();
        }
        // With 0 frames nothing is queued, so the next line's events follow without a gap.
        for (int frame = 0; frame < frames; ++frame) {
            frames_.push_back([] {});
        }
    } else {
        return bad();
    }
    return true;
}

void ExploreHands::step() {
    if (frames_.empty()) {
        return;
    }
    // Moved out before the pop, which would destroy it; busy() then tells only of what is left.
    const std::function<void()> events = std::move(frames_.front());
    frames_.pop_front();
    events();
}

// Reading clears the sum, so each stall is counted once; stalls since the last call add up.
double ExploreHands::takeStalledSeconds() {
    const double seconds = stalled_;
    stalled_ = 0;
    return seconds;
}
