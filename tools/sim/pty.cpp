// Pseudo-terminal lines.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "sim/line.h"

namespace tarnwick::sim {

// Makes a pseudo-terminal pair and returns both descriptors with the slave's path, which the tool
// opens like a serial port. A failure after the master is open closes it again and leaves the
// reason in `error`.
std::optional<Line> OpenPty(std::string& error) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    error = std::string("posix_openpt: ") + std::strerror(errno);
    return std::nullopt;
  }
  auto fail = [&](const char* what) {
    // The text is built before close, which may change errno.
    error = std::string(what) + ": " + std::strerror(errno);
    ::close(master);
    return std::nullopt;
  };
  if (::grantpt(master) != 0) return fail("grantpt");
  if (::unlockpt(master) != 0) return fail("unlockpt");
  std::array<char, 128> name{};
  if (::ptsname_r(master, name.data(), name.size()) != 0) return fail("ptsname");
  const int slave = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return fail(name.data());

  // Raw from the start, so nothing is echoed or translated before the tool sets its own
  // line settings, and those settings then apply unchanged.
  termios t{};
  if (::tcgetattr(slave, &t) == 0) {
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  // The simulator's loop reads until EAGAIN, so a blocking master would hang it there.
  const int flags = ::fcntl(master, F_GETFL);
  ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
  return Line{master, slave, name.data()};
}

void CloseLine(Line& line) {
  if (line.fd >= 0) ::close(line.fd);
  if (line.slaveFd >= 0) ::close(line.slaveFd);
  // With -1 in both, a second call cannot close a descriptor number that has since been reused.
  line.fd = -1;
  line.slaveFd = -1;
}

}  // namespace tarnwick::sim
