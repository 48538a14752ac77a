#pragma once
// Runs a call that must not block in a child process, so that a regression fails its test
// instead of hanging it: the child is killed when it has not ended within a generous limit.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnwick::testing {

// Waits for `pid` to end, at most `limit`; its wait status, or nullopt when it did not end in
// time (it is killed and reaped then).
inline std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds limit) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  bool ended = true;
  if (pidfd >= 0) {
    pollfd fd{pidfd, POLLIN, 0};
    ended = ::poll(&fd, 1, static_cast<int>(limit.count())) > 0;
    ::close(pidfd);
  }
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ended) return std::nullopt;
  return status;
}

// `body`'s return value as the exit status of a child that ran it; nullopt when it did not
// end within `limit`.
inline std::optional<int> ExitWithin(std::chrono::milliseconds limit,
                                     const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  if (pid < 0) return std::nullopt;
  const std::optional<int> status = WaitForChild(pid, limit);
  if (!status || !WIFEXITED(*status)) return std::nullopt;
  return WEXITSTATUS(*status);
}

}  // namespace tarnwick::testing
