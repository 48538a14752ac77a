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

// The status of a run over several ports: the worse of two. A script fixes the most basic
// fault first: the command itself, then the rig (a port), then a silent terminal, then a unit
// that answered no. So the rank is not the number.
[[nodiscard]] inline ExitCode Worst(ExitCode a, ExitCode b) {
  const auto rank = [](ExitCode code) {
    switch (code) {
      case ExitCode::Ok:
        return 0;
      case ExitCode::Refused:
        return 1;
      case ExitCode::NoAnswer:
        return 2;
      case ExitCode::Port:
        return 3;
      case ExitCode::Usage:
        return 4;
    }
    return 4;
  };
  return rank(b) > rank(a) ? b : a;
}

}  // namespace tarnwick::cli
