#pragma once
// The options every subcommand takes: the line, the terminal kind and radio side, the output
// form, how long a command waits for its answer, and the settings file.
#include <chrono>
#include <optional>
#include <string>

#include "kind/kind_table.h"
#include "link/serial_port.h"
#include "settings/setting_table.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

struct CommonOptions {
  std::string port;  // "COM5", or a device path
  int speed = 9600;
  std::string parity = "none";
  std::string kind = "th";
  std::string side;  // "lora", "nb" or empty: every side the kind has
  bool json = false;
  std::optional<int> timeoutMs;  // --timeout; unset: the settings file's, else the default
  std::chrono::milliseconds fileTimeout{SpecOf(Setting::LinkReplyTimeout).fallback};
  std::string config;  // --config: another settings file than the program's own

  [[nodiscard]] TerminalKind Kind() const;
  [[nodiscard]] Parity LineParity() const;
  // The side asked for; nullopt when none was.
  [[nodiscard]] std::optional<RadioSide> Side() const;
  [[nodiscard]] std::chrono::milliseconds Timeout() const {
    return timeoutMs ? std::chrono::milliseconds(*timeoutMs) : fileTimeout;
  }
};

// Adds --config, which names the settings file, to a command.
void AddConfigOption(CLI::App& app, CommonOptions& options);

// Adds the shared options to a subcommand; `needsPort` makes --port required.
void AddCommonOptions(CLI::App& app, CommonOptions& options, bool needsPort = true);

}  // namespace tarnwick::cli
