#pragma once
// What one run of tarnwick-cli shares between its subcommands: the common options (each
// subcommand binds its own copies of them here; only one runs), the settings file's values, the
// stop signal and the exit status the chosen subcommand leaves.
#include "common_options.h"
#include "exit_code.h"
#include "line.h"
#include "output.h"
#include "settings/program_settings.h"

namespace tarnwick::cli {

struct Invocation {
  CommonOptions options;
  ProgramSettings settings;     // read before the subcommand runs
  StopSignal* stops = nullptr;  // Ctrl-C and a termination request
  ExitCode result = ExitCode::Ok;
};

// Opens the line of the options; on failure prints why and returns the exit status.
[[nodiscard]] std::optional<ExitCode> OpenLine(const Invocation& run, Line& line, Output& out);

// The side the command acts on: --side, else the LoRa side (the one every kind has). An exit
// status when the kind has no such side.
[[nodiscard]] Result<RadioSide, ExitCode> OneSide(const Invocation& run, Output& out);

// The exit status for an awaited answer that did not come. When the terminal has not answered
// anything of its kind yet, the message says which kind is on the line instead, if any.
[[nodiscard]] ExitCode NoAnswer(const Invocation& run, Line& line, Output& out,
                                const std::string& what);

}  // namespace tarnwick::cli
