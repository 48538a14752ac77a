#include "link/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

#include "link/com_names.h"
#include "link/line_settings.h"

namespace tarnwick {

namespace {

constexpr std::size_t kChunk = 1024;  // matches the driver queues the terminals were built for

speed_t SpeedConstant(int speed) {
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

SerialStatus StatusFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return SerialStatus::Missing;
    case EACCES:
    case EPERM:
      return SerialStatus::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialStatus::Busy;
    case ENOTTY:
      return SerialStatus::NotATty;
    default:
      return SerialStatus::Failed;
  }
}

// The kernel creates ttyS nodes for UARTs that are not there; they open but have no hardware.
bool IsPhantomUart(int fd) {
#ifdef __linux__
  serial_struct info{};
  return ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN;
#else
  (void)fd;
  return false;
#endif
}

// Opens a serial device the way the port uses it: exclusive, no controlling terminal.
SerialStatus OpenDevice(const std::string& path, int& fdOut, std::string& error) {
  fdOut = -1;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return StatusFromErrno(errno);
  }
  auto fail = [&](SerialStatus status, const char* why) {
    error = path + ": " + why;
    ::close(fd);
    return status;
  };
  if (!::isatty(fd)) return fail(SerialStatus::NotATty, "not a serial line");
  if (IsPhantomUart(fd)) return fail(SerialStatus::Missing, "no UART behind this node");
  // flock is the lock other serial programs honour; TIOCEXCL keeps out plain opens too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fail(SerialStatus::Busy, "in use by another program");
  (void)::ioctl(fd, TIOCEXCL);
  fdOut = fd;
  return SerialStatus::Ok;
}

// On a pty the exclusive flag outlives our descriptor; clear it so the next open succeeds.
void ReleaseDevice(int fd) {
  (void)::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

}  // namespace

bool MakeLineSettings(termios& t, int speed, Parity parity) {
  const speed_t code = SpeedConstant(speed);
  if (code == B0 || (parity != Parity::None && parity != Parity::Odd && parity != Parity::Even))
    return false;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                 INPCK | IGNPAR);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  if (parity != Parity::None) {
    t.c_cflag |= PARENB;
    if (parity == Parity::Odd) t.c_cflag |= PARODD;
    t.c_iflag |= INPCK;
  }
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
  return true;
}

SerialPort::SerialPort(ByteSink& sink) : sink_(sink) {}

SerialPort::~SerialPort() {
  Close();
}

SerialStatus SerialPort::Probe(int n) {
  const std::string path = ComDevicePath(n);
  if (path.empty()) return SerialStatus::Missing;
  int fd = -1;
  std::string ignored;
  const SerialStatus status = OpenDevice(path, fd, ignored);
  if (fd >= 0) ReleaseDevice(fd);
  return status;
}

SerialStatus SerialPort::OpenPath(const std::string& path, int speed, Parity parity) {
  Close();
  parity_ = parity;
  speed_ = speed;
  support_ = {};

  int fd = -1;
  if (SerialStatus s = OpenDevice(path, fd, lastError_); s != SerialStatus::Ok) return s;
  ::tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  // A device that refused a setting is closed again, so nobody sees a half-open port.
  if (SerialStatus s = Reconfigure(speed, parity); s != SerialStatus::Ok) {
    ReleaseDevice(fd_);
    fd_ = -1;
    return s;
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd_, TIOCMBIC, &lines) != 0) support_.modemLines = false;

  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    lastError_ = std::string("eventfd: ") + std::strerror(errno);
    ReleaseDevice(fd_);
    fd_ = -1;
    return SerialStatus::Failed;
  }
  StartLine();
  return SerialStatus::Ok;
}

SerialStatus SerialPort::Reconfigure(int speed, Parity parity) {
  if (!IsOpen()) return SerialStatus::Closed;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0 || !MakeLineSettings(t, speed, parity) ||
      ::tcsetattr(fd_, TCSANOW, &t) != 0) {
    lastError_ = "line settings refused: " + std::to_string(speed) + " bit/s, parity " +
                 std::to_string(static_cast<int>(parity));
    return SerialStatus::BadSetting;
  }
  speed_ = speed;
  parity_ = parity;
  // A pty takes the request but drops the parity bit: that is a device without parity.
  termios applied{};
  support_.parity =
      parity == Parity::None || (::tcgetattr(fd_, &applied) == 0 && (applied.c_cflag & PARENB));
  return SerialStatus::Ok;
}

void SerialPort::Wake() {
  const std::uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof one);
}

void SerialPort::StopThread() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(queueLock_);
      stopping_ = true;
      drainEnd_ = Clock::now() + kCloseDrain;
      Wake();
    }
    thread_.join();
  }
  if (wakeFd_ >= 0) ::close(wakeFd_);
  wakeFd_ = -1;
}

bool SerialPort::Drain() {
  std::uint8_t chunk[kChunk];
  for (;;) {
    std::size_t size = 0;
    {
      std::lock_guard lock(queueLock_);
      size = std::min(kChunk, queue_.size());
      std::copy_n(queue_.begin(), size, chunk);
    }
    if (size == 0) return true;
    const ssize_t n = ::write(fd_, chunk, size);
    if (n > 0) {
      // Only this thread takes from the front, so the copied bytes are still the first ones.
      std::lock_guard lock(queueLock_);
      queue_.erase(queue_.begin(), queue_.begin() + n);
      lastProgress_ = Clock::now();
      if (queue_.empty()) queueChanged_.notify_all();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno == EAGAIN) return true;  // the driver is full; poll says when it is not
    std::lock_guard lock(queueLock_);
    writeError_ = std::string("write: ") + std::strerror(errno);
    return false;
  }
}

void SerialPort::PortLoop() {
  using std::chrono::milliseconds;
  std::uint8_t buffer[kChunk];
  for (;;) {
    bool pending = false;
    bool stopping = false;
    Clock::time_point stuckAt;
    Clock::time_point drainEnd;
    {
      std::lock_guard lock(queueLock_);
      pending = !queue_.empty();
      stopping = stopping_;
      stuckAt = lastProgress_ + stuckLimit_;
      drainEnd = drainEnd_;
    }
    const auto now = Clock::now();
    // Closing: hand over what is queued while there is time, and report nothing.
    if (stopping && (!pending || now >= drainEnd)) return;
    int timeout = -1;
    if (pending) {
      const auto until = stopping ? std::min(stuckAt, drainEnd) : stuckAt;
      if (!stopping && now >= stuckAt) return Lose(PortLoss::Stuck);
      const auto left = std::chrono::ceil<milliseconds>(until - now).count();
      timeout = static_cast<int>(std::clamp<milliseconds::rep>(left, 0, 60'000));
    }
    const short events = static_cast<short>((stopping ? 0 : POLLIN) | (pending ? POLLOUT : 0));
    pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!::read(wakeFd_, &count, sizeof count);
    }
    const short got = fds[0].revents;
    if (got & POLLNVAL) break;
    if (!stopping && (got & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        sink_.OnBytes(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
      } else if (!(n < 0 && (errno == EAGAIN || errno == EINTR))) {
        break;  // end of file or EIO: the other side hung up or the adapter was pulled
      }
    }
    if (pending && (got & (POLLOUT | POLLHUP | POLLERR)) && !Drain()) break;
  }
  if (!StoppingNow()) Lose(PortLoss::Vanished);
}

void SerialPort::DropUnsent() {
  (void)::tcflush(fd_, TCOFLUSH);
}

void SerialPort::CloseDevice() {
  ReleaseDevice(fd_);
}

}  // namespace tarnwick
