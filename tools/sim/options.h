#pragma once
// The command line of tarnwick-sim.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/simulator.h"

namespace tarnwick::sim {

struct SimOptions {
  SimConfig sim;
  std::optional<int> com;  // install the comN override link
  std::string device;      // serve on this tty instead of a new pseudo-terminal
  bool help = false;
  bool printVersion = false;  // --version without a text
};

struct ParsedOptions {
  std::optional<SimOptions> options;
  std::string error;  // set when options is empty
};

// `args` without the program name.
[[nodiscard]] ParsedOptions ParseOptions(std::span<const std::string_view> args);
[[nodiscard]] std::string Usage();

}  // namespace tarnwick::sim
