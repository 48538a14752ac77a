#include "sim/run.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "sim/com_link.h"
#include "sim/line.h"

namespace tarnwick::sim {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(10);
// Past this many ticks behind (the process was stopped), time jumps instead of catching up.
constexpr int kMaxCatchUpTicks = 100;
constexpr int kWriteStallMs = 2000;

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

void InstallSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

// Local wall-clock time with milliseconds, the way the tool stamps its rows.
std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  ::localtime_r(&secs, &local);
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(ms));
  return text.data();
}

void Log(std::string_view line) {
  std::cerr << Timestamp() << ' ' << line << '\n';
  std::cerr.flush();
}

// One burst in one write where the line takes it; a full buffer is waited for, not split up.
void WriteBurst(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, kWriteStallMs) > 0) continue;
    }
    Log("line does not take output: " + std::to_string(bytes.size() - done) + " bytes dropped");
    return;
  }
}

// Nobody reads a pseudo-terminal that no program has open, and its buffer would hand the tool
// a pile of stale reports when it opens the port. A real line loses them; so do we.
void DropUnreadOutput(const Line& line, Clock::time_point lastWrite, Clock::time_point now) {
  if (line.slaveFd < 0 || now - lastWrite < std::chrono::seconds(1)) return;
  int pending = 0;
  if (::ioctl(line.slaveFd, FIONREAD, &pending) == 0 && pending > 0) {
    ::tcflush(line.slaveFd, TCIFLUSH);
  }
}

// False when the line is gone.
bool ReadAvailable(int fd, Simulator& sim) {
  std::array<std::uint8_t, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      sim.OnBytes(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of file or EIO
  }
}

}  // namespace

int RunSimulator(const SimOptions& options) {
  // Before anything is created, so a stop request always leads through the clean-up.
  InstallSignals();
  std::string error;
  std::optional<Line> opened = options.device.empty()
                                   ? OpenPty(error)
                                   : OpenSerialDevice(options.device, options.sim.speed, error);
  if (!opened) {
    std::cerr << "tarnwick-sim: " << error << '\n';
    return 1;
  }
  Line line = *opened;

  ComLink link;
  if (options.com) {
    if (std::string why = link.Install(*options.com, line.path); !why.empty()) {
      std::cerr << "tarnwick-sim: " << why << '\n';
      CloseLine(line);
      return 1;
    }
    Log("COM" + std::to_string(*options.com) + " is " + link.Path() + " -> " + line.path);
  }
  // The first line on stdout is the device path, printed once the line is ready to be opened
  // (by that path or by its COM name), so whoever started us may go ahead on reading it.
  std::cout << line.path << std::endl;

  Simulator sim(options.sim, [](std::int64_t, std::string_view text) { Log(text); });
  const std::string kind(KindName(options.sim.kind));
  const std::uint32_t units = options.sim.line.units;
  Log(units == 0 ? "playing a " + kind + " terminal"
                 : "playing a production line of " + std::to_string(units) + " " + kind +
                       " terminals, one after another");

  int exitCode = 0;
  Clock::time_point nextTick = Clock::now() + kTick;
  Clock::time_point lastWrite = Clock::now();
  while (!gStop) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTick - Clock::now());
    pollfd p{line.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, wait.count())));
    if (ready < 0 && errno != EINTR) {
      Log(std::string("poll: ") + std::strerror(errno));
      exitCode = 1;
      break;
    }
    if (ready > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
      if (!ReadAvailable(line.fd, sim)) {
        Log("the line went away");
        exitCode = 1;
        break;
      }
    }
    const Clock::time_point now = Clock::now();
    for (int caughtUp = 0; now >= nextTick; ++caughtUp) {
      if (caughtUp == kMaxCatchUpTicks) {
        nextTick = now + kTick;
        break;
      }
      sim.Tick();
      nextTick += kTick;
    }
    for (const Bytes& burst : sim.TakeWrites()) {
      DropUnreadOutput(line, lastWrite, Clock::now());
      WriteBurst(line.fd, burst);
      lastWrite = Clock::now();
    }
    if (sim.HangupDue()) {
      Log("hanging up");
      break;
    }
  }
  CloseLine(line);
  link.Remove();
  return exitCode;
}

}  // namespace tarnwick::sim
