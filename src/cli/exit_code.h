#pragma once
// What tarnwick-cli's exit status says, so a script can tell a bad unit from a bad cable.
namespace tarnwick::cli {

enum class ExitCode : int {
  Ok = 0,
  Refused = 1,   // the terminal said no, a read-back value differs, an upgrade failed
  Usage = 2,     // bad arguments or values; nothing was sent
  Port = 3,      // the port could not be opened or went away
  NoAnswer = 4,  // the terminal did not answer in time
};

[[nodiscard]] inline int ToInt(ExitCode code) {
  return static_cast<int>(code);
}

}  // namespace tarnwick::cli
