// An existing serial device as the simulator's line.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sim/line.h"

namespace tarnwick::sim {
namespace {

speed_t SpeedCode(int speed) {
  switch (speed) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

}  // namespace

std::optional<Line> OpenSerialDevice(const std::string& path, int speed, std::string& error) {
  const speed_t code = SpeedCode(speed);
  if (code == B0) {
    error = "unsupported speed " + std::to_string(speed);
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  termios t{};
  if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) {
    error = path + ": not a serial line";
    ::close(fd);
    return std::nullopt;
  }
  ::cfmakeraw(&t);  // 8 data bits, no parity, no flow control in software
  t.c_cflag &= ~(CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CLOCAL | CREAD;
  // With VMIN 0 an empty read returns 0, which looks like end of file; with 1 and the
  // non-blocking descriptor it says EAGAIN, and 0 is left to mean the line is gone.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, code);
  ::cfsetospeed(&t, code);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    error = path + ": line settings refused: " + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  ::tcflush(fd, TCIOFLUSH);
  return Line{fd, -1, path};
}

}  // namespace tarnwick::sim
