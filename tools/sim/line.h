#pragma once
// The serial line the simulator serves: a new pseudo-terminal, or an existing tty.
#include <optional>
#include <string>

namespace tarnwick::sim {

struct Line {
  int fd = -1;       // read and write here (the master side of a pseudo-terminal)
  int slaveFd = -1;  // a pseudo-terminal's slave, held open by the simulator itself; else -1
  std::string path;  // what the tool opens
};

// A pseudo-terminal in raw mode. The simulator keeps its own descriptor of the slave so the
// master never sees a hang-up when the tool closes and reopens the port.
[[nodiscard]] std::optional<Line> OpenPty(std::string& error);

// An existing serial device, raw 8N1 at `speed`, no flow control, modem lines ignored.
[[nodiscard]] std::optional<Line> OpenSerialDevice(const std::string& path, int speed,
                                                   std::string& error);

void CloseLine(Line& line);

}  // namespace tarnwick::sim
