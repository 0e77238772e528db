#pragma once

#include "engine/core/Touch.h"
#include "engine/core/Vec2.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A timed list of inputs that drives the player without a person. One step per line; times are
// seconds of game time from the start, coordinates design units (y up); '#' starts a comment.
//
//   0.5 tap 320 500              touch 0 down, and up one frame later, at a point
//   1.0 down 100 200             touch 0 down ...
//   1.2 move 150 200             ... moved ...
//   1.4 up 150 200               ... and up
//   2.0 drag 320 300 320 700 0.3 down, moves along the line while it runs (0.3 s, at most an
//                                hour), up at the end point
//   3.0 key back                 press and release: back, enter, space or menu
//   4.0 background               the app leaves ...
//   4.5 foreground               ... and returns
//   5.0 screenshot shot.png      the next frame as a PNG (a relative name goes to the writable directory)
//   6.0 quit                     the player ends
//
// Steps run in time order; steps of equal time in the order written. A drag is one step until it
// runs: then each call of takeDue moves the touch to where the drag is at that time.
class InputScript {
public:
    enum class Kind { Down, Move, Up, KeyPress, Background, Foreground, Screenshot, Quit };
    struct Drag {
        Vec2 to;
        double duration = 0;
    };
    struct Step {
        double time = 0;
        Kind kind = Kind::Quit;
        Vec2 point;
        KeyCode key = KeyCode::None;
        std::string file;
        // Set on a parsed drag's Down: where it goes and how long it takes.
        std::optional<Drag> drag;
    };

    // False, with "line N: reason" in error, at the first line that is not a step.
    bool parse(const std::string& text, std::string& error);
    const std::vector<Step>& steps() const { return steps_; }

    // The steps due by `now` that have not been taken yet, in order, with a running drag's move to
    // its point at `now` last.
    std::vector<Step> takeDue(double now);
    bool finished() const { return next_ >= steps_.size() && !drag_; }

private:
    // The move to a running drag's end and its release.
    void endDrag(std::vector<Step>& due);

    std::vector<Step> steps_;
    size_t next_ = 0;
    // The drag under way, as parsed.
    std::optional<Step> drag_;
};

} // namespace engine
