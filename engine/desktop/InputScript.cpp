#include "engine/desktop/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// Drags and taps move at the player's frame rate.
constexpr double FRAME = 1.0 / 60.0;
// A script longer than a day is a typo.
constexpr double MAX_TIME = 86400.0;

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

} // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    steps_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream in(line);
        double time = 0;
        std::string command;
        if (!(in >> time)) {
            in.clear();
            std::string rest;
            if (in >> rest) {
                error = "line " + std::to_string(number) + ": a step starts with its time in seconds";
                steps_.clear();
                return false;
            }
            continue;
        }
        const auto fail = [&](const std::string& reason) {
            error = "line " + std::to_string(number) + ": " + reason;
            steps_.clear();
            return false;
        };
        if (!std::isfinite(time) || time < 0 || time > MAX_TIME) {
            return fail("the time must be between 0 and 86400 seconds");
        }
        if (!(in >> command)) {
            return fail("a time without a step");
        }
        Step step;
        step.time = time;
        if (command == "tap" || command == "down" || command == "move" || command == "up") {
            double x = 0, y = 0;
            if (!(in >> x >> y) || !finite({x, y})) {
                return fail(command + " needs x and y");
            }
            step.point = {static_cast<float>(x), static_cast<float>(y)};
            if (command == "tap") {
                step.kind = Kind::Down;
                steps_.push_back(step);
                step.time = time + FRAME;
                step.kind = Kind::Up;
            } else {
                step.kind = command == "down" ? Kind::Down : command == "move" ? Kind::Move : Kind::Up;
            }
        } else if (command == "drag") {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0, duration = 0;
            if (!(in >> x0 >> y0 >> x1 >> y1 >> duration) || !finite({x0, y0, x1, y1, duration}) || duration < 0 ||
                duration > MAX_TIME) {
                return fail("drag needs x0 y0 x1 y1 and a duration in seconds");
            }
            const int frames = std::max(1, static_cast<int>(std::ceil(duration / FRAME - 1e-9)));
            step.kind = Kind::Down;
            step.point = {static_cast<float>(x0), static_cast<float>(y0)};
            steps_.push_back(step);
            for (int i = 1; i <= frames; ++i) {
                const double f = static_cast<double>(i) / frames;
                step.kind = Kind::Move;
                step.time = time + duration * f;
                step.point = {static_cast<float>(x0 + (x1 - x0) * f), static_cast<float>(y0 + (y1 - y0) * f)};
                steps_.push_back(step);
            }
            step.kind = Kind::Up;
        } else if (command == "key") {
            std::string name;
            if (!(in >> name) || !readKey(name, step.key)) {
                return fail("key needs back, enter, space or menu");
            }
            step.kind = Kind::KeyPress;
        } else if (command == "background" || command == "foreground" || command == "quit") {
            step.kind = command == "background"   ? Kind::Background
                        : command == "foreground" ? Kind::Foreground
                                                  : Kind::Quit;
        } else if (command == "screenshot") {
            if (!(in >> step.file)) {
                return fail("screenshot needs a file name");
            }
            step.kind = Kind::Screenshot;
        } else {
            return fail("unknown step \"" + command + "\"");
        }
        std::string extra;
        if (in >> extra) {
            return fail("unexpected \"" + extra + "\" after the step");
        }
        steps_.push_back(step);
    }
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return true;
}

std::vector<InputScript::Step> InputScript::takeDue(double now) {
    std::vector<Step> due;
    // Half a microsecond of slack: a step at 0.5 is due in the tick whose clock reads 0.4999999.
    while (next_ < steps_.size() && steps_[next_].time <= now + 5e-7) {
        due.push_back(steps_[next_++]);
    }
    return due;
}

} // namespace engine
