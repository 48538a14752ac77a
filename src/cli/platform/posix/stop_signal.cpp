#include "stop_signal.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>

namespace tarnwick::cli {

// Ctrl-C and a termination request become readable on a signalfd while they are held (blocked
// in the signal mask); until then they end the program as usual.
struct StopSignal::State {
  int fd = -1;
  sigset_t unheld{};  // the signal mask before the stops were held
};

namespace {

sigset_t Stops() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

StopSignal::StopSignal() : state_(std::make_unique<State>()) {
  const sigset_t set = Stops();
  state_->fd = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

StopSignal::~StopSignal() {
  if (state_->fd >= 0) ::close(state_->fd);
}

bool StopSignal::Hold() {
  if (state_->fd < 0) return false;
  const sigset_t set = Stops();
  return ::pthread_sigmask(SIG_BLOCK, &set, &state_->unheld) == 0;
}

void StopSignal::Release() {
  ::pthread_sigmask(SIG_SETMASK, &state_->unheld, nullptr);
}

bool StopSignal::Take() {
  signalfd_siginfo info{};
  bool taken = false;
  while (::read(state_->fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) taken = true;
  return taken;
}

StopSignal::Woken StopSignal::Sleep(int bell, StopSignal* stops, std::chrono::milliseconds limit) {
  const int stopFd = stops ? stops->state_->fd : -1;
  pollfd fds[2] = {{bell, POLLIN, 0}, {stopFd, POLLIN, 0}};
  const int count = stopFd >= 0 ? 2 : 1;
  // poll() takes an int: a far deadline is waited for a minute at a time.
  const int timeout =
      static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, 60'000));
  Woken woken;
  if (::poll(fds, count, timeout) > 0) {
    woken.bell = fds[0].revents & POLLIN;
    woken.stop = count == 2 && (fds[1].revents & POLLIN);
  }
  return woken;
}

}  // namespace tarnwick::cli
