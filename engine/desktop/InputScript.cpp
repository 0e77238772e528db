/*
 * Parses a text script into timed steps and hands them out as the clock advances. parse() checks
 * line by line, lets one line yield one or two steps, and sorts the result by time. takeDue() then
 * walks that list with next_ and keeps a running drag in drag_, from which it makes the moves and
 * the final release that the list does not contain. The clock passed to it is meant to grow from
 * call to call, as steps already taken are not given out again.
 */
#include "engine/desktop/InputScript.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// A tap lifts one frame of the player after it touched down.
constexpr double kFrame = 1.0 / 60.0;
// A script longer than a day is a typo.
constexpr double kMaxTime = 86400.0;
// So is a drag longer than an hour.
constexpr double kMaxDragSeconds = 3600.0;
// Half a microsecond of slack: a step at 0.5 is due in the tick whose clock reads 0.4999999.
constexpr double kDueSlack = 5e-7;

// The clamp keeps the point on the segment even when the clock is outside the drag's time. From y
// 300 to 700, a fraction of 0.5 gives 500.
Vec2 along(const Vec2& from, const Vec2& to, double fraction) {
    const auto f = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

bool readKey(const std::string& name, KeyCode& key) {
    if (name == "back") {
        key = KeyCode::Back;
    } else if (name == "enter") {
        key = KeyCode::Enter;
    } else if (name == "space") {
        key = KeyCode::Space;
    } else if (name == "menu") {
        key = KeyCode::Menu;
    } else {
        return false;
    }
    return true;
}

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

using Step = InputScript::Step;
using Kind = InputScript::Kind;
using Refusal = std::optional<std::string>;

// tap, down, move and up: a point; a tap is a down and, a frame later, an up.
Refusal readPointer(const std::string& command, std::istream& in, Step step, std::vector<Step>& steps) {
    // step arrives by value with its time set, so the tap can push it twice with changes in
    // between: a tap at 0.5 gives Down at 0.5 and Up at about 0.5167.
    double x = 0, y = 0;
    if (!(in >> x >> y) || !finite({x, y})) {
        return command + " needs x and y";
    }
    step.point = {static_cast<float>(x), static_cast<float>(y)};
    if (command == "tap") {
        step.kind = Kind::Down;
        steps.push_back(step);
        step.time += kFrame;
        step.kind = Kind::Up;
    } else {
        step.kind = command == "down" ? Kind::Down : command == "move" ? Kind::Move : Kind::Up;
    }
    steps.push_back(step);
    return std::nullopt;
}

// Stores a single Down that carries the end point and duration; takeDue() produces the moves and
// the Up while the drag runs. A duration of 0 is accepted and makes Down, Move and Up due
// together.
Refusal readDrag(std::istream& in, Step step, std::vector<Step>& steps) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, duration = 0;
    if (!(in >> x0 >> y0 >> x1 >> y1 >> duration) || !finite({x0, y0, x1, y1, duration})) {
        return std::string("drag needs x0 y0 x1 y1 and a duration in seconds");
    }
    if (duration < 0 || duration > kMaxDragSeconds) {
        return std::string("a drag lasts from 0 to 3600 seconds");
    }
    step.kind = Kind::Down;
    step.point = {static_cast<float>(x0), static_cast<float>(y0)};
    step.drag = InputScript::Drag{{static_cast<float>(x1), static_cast<float>(y1)}, duration};
    steps.push_back(step);
    return std::nullopt;
}

// Every step but the pointer's and the drag's.
Refusal readOther(const std::string& command, std::istream& in, Step step, std::vector<Step>& steps) {
    if (command == "key") {
        std::string name;
        if (!(in >> name) || !readKey(name, step.key)) {
            return std::string("key needs back, enter, space or menu");
        }
        step.kind = Kind::KeyPress;
    } else if (command == "background" || command == "foreground" || command == "quit") {
        step.kind = command == "background"   ? Kind::Background
                    : command == "foreground" ? Kind::Foreground
                                              : Kind::Quit;
    } else if (command == "screenshot") {
        // The name is read up to the next blank, so a file name with a space is refused later as
        // an unexpected extra word.
        if (!(in >> step.file)) {
            return std::string("screenshot needs a file name");
        }
        step.kind = Kind::Screenshot;
    } else {
        return "unknown step \"" + command + "\"";
    }
    steps.push_back(step);
    return std::nullopt;
}

// One line of the script: its steps appended (none for a blank or comment line), or why it is refused.
Refusal readLine(std::string line, std::vector<Step>& steps) {
    // Cut before anything is parsed, so '#' starts a comment anywhere in the line, even inside a
    // file name.
    const size_t comment = line.find('#');
    if (comment != std::string::npos) {
        line.erase(comment);
    }
    std::istringstream in(line);
    double time = 0;
    if (!(in >> time)) {
        // The failed number leaves the stream refusing further reads. After clearing it, a
        // readable word means text where the time should be, and no word means a blank line.
        in.clear();
        std::string rest;
        if (in >> rest) {
            return std::string("a step starts with its time in seconds");
        }
        return std::nullopt;
    }
    if (!std::isfinite(time) || time < 0 || time > kMaxTime) {
        return std::string("the time must be between 0 and 86400 seconds");
    }
    std::string command;
    if (!(in >> command)) {
        return std::string("a time without a step");
    }
    Step step;
    step.time = time;
    const bool pointer = command == "tap" || command == "down" || command == "move" || command == "up";
    // Steps collect here first and are appended only after the check for trailing words, so a
    // refused line adds nothing to the list.
    std::vector<Step> read;
    Refusal refused = pointer             ? readPointer(command, in, step, read)
                      : command == "drag" ? readDrag(in, step, read)
                                          : readOther(command, in, step, read);
    if (refused) {
        return refused;
    }
    std::string extra;
    if (in >> extra) {
        return "unexpected \"" + extra + "\" after the step";
    }
    steps.insert(steps.end(), read.begin(), read.end());
    return std::nullopt;
}

} // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    // All state is reset, so one object can be parsed again in the middle of a run. After a
    // refusal the list is empty and finished() is true.
    steps_.clear();
    next_ = 0;
    drag_.reset();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (std::optional<std::string> refused = readLine(line, steps_)) {
            error = "line " + std::to_string(number) + ": " + *refused;
            steps_.clear();
            return false;
        }
    }
    // Lines may be written in any order. Stability keeps equal times as written, which matters for
    // a down and a move at the same moment. The Up of a tap is sorted as a step of its own: a key
    // at 0.51 lands between the Down at 0.5 and its Up.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return true;
}

// Needs a running drag. Both steps carry the planned end time, so a drag at 2.0 lasting 0.3 ends
// with Move and Up at 2.3. The Move puts the touch exactly on the end point however far apart the
// ticks were.
void InputScript::endDrag(std::vector<Step>& due) {
    Step step = *drag_;
    step.time += step.drag->duration;
    step.point = step.drag->to;
    step.drag.reset();
    step.kind = Kind::Move;
    due.push_back(step);
    step.kind = Kind::Up;
    due.push_back(step);
    drag_.reset();
}

std::vector<InputScript::Step> InputScript::takeDue(double now) {
    std::vector<Step> due;
    const double limit = now + kDueSlack;
    for (;;) {
        // Each pass emits whichever comes first, the drag's end or the next step, so one late call
        // still gives the right order. With a drag at 2.0 for 0.3 and a tap at 2.5, takeDue(3.0)
        // returns the drag's Down, Move and Up, then the tap's Down and Up. On a tie the drag ends
        // first, which lifts the touch before another Down.
        const bool stepDue = next_ < steps_.size() && steps_[next_].time <= limit;
        const double dragEnd = drag_ ? drag_->time + drag_->drag->duration : 0;
        if (drag_ && dragEnd <= limit && (!stepDue || dragEnd <= steps_[next_].time)) {
            endDrag(due);
            continue;
        }
        if (!stepDue) {
            break;
        }
        Step step = steps_[next_++];
        if (step.drag) {
            // Touch 0 holds one drag at a time: a new one lifts the last at its end point first.
            if (drag_) {
                endDrag(due);
            }
            // drag_ keeps the destination, while the Down handed out loses it: callers see plain
            // touches.
            drag_ = step;
            step.drag.reset();
        }
        due.push_back(step);
    }
    // In the tick where the drag starts, its Down already stands at the right point, so no move is
    // added. The division below cannot be by zero, because a drag of no length was ended in the
    // loop. Halfway, at 2.15 for a drag from 2.0 lasting 0.3, the fraction is 0.5.
    if (drag_ && now - drag_->time > kDueSlack) {
        Step move = *drag_;
        move.kind = Kind::Move;
        move.time = now;
        move.point = along(drag_->point, drag_->drag->to, (now - drag_->time) / drag_->drag->duration);
        move.drag.reset();
        due.push_back(move);
    }
    return due;
}

} // namespace engine
