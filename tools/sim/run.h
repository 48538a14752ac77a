#pragma once
// The simulator as a process: opens its line, then feeds the simulator the bytes it reads and a
// tick every 10 ms of the steady clock, and writes out what the simulator releases.
#include "sim/options.h"

namespace tarnwick::sim {

// Returns the process exit code. Stops on SIGINT, SIGTERM or SIGHUP, or after --hangup-after.
[[nodiscard]] int RunSimulator(const SimOptions& options);

}  // namespace tarnwick::sim
