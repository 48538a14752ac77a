#pragma once
// The options every subcommand takes: the line, the terminal kind and radio side, the output
// form, and how long a command waits for its answer.
#include <chrono>
#include <optional>
#include <string>

#include "link/serial_port.h"
#include "kind/kind_table.h"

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
  int timeoutMs = 3000;

  [[nodiscard]] TerminalKind Kind() const;
  [[nodiscard]] Parity LineParity() const;
  // The side asked for; nullopt when none was.
  [[nodiscard]] std::optional<RadioSide> Side() const;
  [[nodiscard]] std::chrono::milliseconds Timeout() const {
    return std::chrono::milliseconds(timeoutMs);
  }
};

// Adds the shared options to a subcommand; `needsPort` makes --port required.
void AddCommonOptions(CLI::App& app, CommonOptions& options, bool needsPort = true);

}  // namespace tarnwick::cli
