// tarnwick-sim: command line in, simulator run.
#include <iostream>
#include <string_view>
#include <vector>

#include "sim/options.h"
#include "sim/run.h"

int main(int argc, char** argv) {
  using namespace tarnwick::sim;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseOptions(args);
  // Exit code 2 marks an unusable command line; the usage text then goes to stderr, while --help
  // prints it to stdout.
  if (!parsed.options) {
    std::cerr << "tarnwick-sim: " << parsed.error << "\n\n" << Usage();
    return 2;
  }
  // When both --version and --help are given, the version wins.
  if (parsed.options->printVersion) {
    std::cout << "tarnwick-sim " << TARNWICK_VERSION << "\n";
    return 0;
  }
  if (parsed.options->help) {
    std::cout << Usage();
    return 0;
  }
  return RunSimulator(*parsed.options);
}
