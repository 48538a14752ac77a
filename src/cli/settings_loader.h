#pragma once
// The program's settings file as tarnwick-cli reads it: the same file and keys as the window
// (~/.config/tarnwick/tarnwick.ini, or the one --config names), read once the command line is
// parsed and before the command runs; options given on the command line win over it.
namespace CLI {
class App;
}

namespace tarnwick::cli {

struct Invocation;

// Adds --config to the program itself (subcommands take it through the common options) and
// reads the settings into `run` before the chosen subcommand runs. A file that --config names
// must be there and readable: otherwise the run stops with the usage exit status. What was
// wrong with a value goes to standard error; the default stays.
void AddSettingsLoader(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
