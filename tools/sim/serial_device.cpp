// An existing serial device as the simulator's line.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/line_settings.h"
#include "sim/line.h"

namespace tarnwick::sim {

std::optional<Line> OpenSerialDevice(const std::string& path, int speed, std::string& error) {
  termios t{};
  if (!MakeLineSettings(t, speed,
                        Parity::None)) {  // only to refuse an unknown speed before opening
    error = "unsupported speed " + std::to_string(speed);
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) {
    error = path + ": not a serial line";
    ::close(fd);
    return std::nullopt;
  }
  // The tool's own raw 8N1 settings; VMIN 1 makes an empty non-blocking read say EAGAIN, so
  // a read of 0 keeps meaning the line is gone.
  (void)MakeLineSettings(t, speed, Parity::None);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    error = path + ": line settings refused: " + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  ::tcflush(fd, TCIOFLUSH);
  return Line{fd, -1, path};
}

}  // namespace tarnwick::sim
