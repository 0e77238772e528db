/*
 * Evaluates the curve that kind selects for one progress value. Both ends are settled before the
 * switch, so the formulas need not hit 0 and 1 exactly.
 */
#include "engine/core/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kBackOvershoot = 1.70158;

double bounceOutCurve(double t) {
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        // Recentres t on the second arc's low point, value 0.75; at t = 2/2.75 the square adds
        // 0.25, so the arc meets 1.
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

} // namespace

double Ease::apply(double t) const {
    // Every curve ends exactly on its end value: a node scaled away is at 0, not a rounding above it.
    if (t >= 1.0) {
        return 1.0;
    }
    if (t <= 0.0) {
        return 0.0;
    }
    switch (kind) {
    case Kind::Linear:
        return t;
    case Kind::ExponentialOut:
        return 1.0 - std::pow(2.0, -10.0 * t);
    case Kind::In:
        return std::pow(t, static_cast<double>(rate));
    case Kind::BackIn:
        // Goes negative first: t = 0.5 gives about -0.088.
        return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Kind::BackOut: {
        const double u = t - 1;
        return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Kind::BounceOut:
        return bounceOutCurve(t);
    }
    return t;
}

} // namespace engine
