#pragma once

namespace engine {

// Sums of 1/60 s steps, and durations given as float, miss round values by a hair. Every comparison
// of elapsed time with a duration allows this much, so a 0.3f fade ends on the 18th frame at 60 Hz,
// not the 19th.
constexpr double kTimeTolerance = 1e-6;

} // namespace engine
