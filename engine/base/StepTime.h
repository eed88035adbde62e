#pragma once

// Engine time is the frames' dt summed in double precision, and a moment
// counts as reached once the sum is within a microsecond of it: the dt values
// are floats, and three steps of 0.1f add up to a hair under 0.3f. A
// microsecond is far below any frame and far above the rounding of a long run
// of steps. Actions and timers both keep time this way.

namespace stage {

constexpr double kStepTimeTolerance = 1e-6;

// Whether `elapsed` seconds reach a moment `at` seconds in.
constexpr bool reachesTime(double elapsed, double at) {
    return elapsed + kStepTimeTolerance >= at;
}

}  // namespace stage
