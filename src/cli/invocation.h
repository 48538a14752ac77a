#pragma once
// What one run of tarnwick-cli shares between its subcommands: the common options (each
// subcommand binds its own copies of them here; only one runs), the settings file's values, the
// stop signal and the exit status the chosen subcommand leaves. A run over several ports gives
// each port's thread a copy of its own (see OnEachPort).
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
  StopRelay* relay = nullptr;   // on a port's own thread: the stop the main thread hands on
  bool tagged = false;          // one of several ports: output lines name the port
  ExitCode result = ExitCode::Ok;
};

// Where the command's output goes; tagged with the port when it is one of several.
[[nodiscard]] inline Output OutputOf(const Invocation& run) {
  return run.tagged ? Output(run.options.json, run.options.port) : Output(run.options.json);
}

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
