#pragma once
// Runs the real tarnwick-cli as a child with the given arguments and collects its exit status,
// standard output (one JSON object a line with --json) and standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/station/sim_process.h"
#include "ends_within.h"

namespace tarnwick::testing {

struct CliRun {
  int exitCode = -1;  // -1 when it did not exit by itself
  int signal = 0;     // the signal that ended it, if one did
  bool hung = false;  // still running at the limit, and killed
  std::string out;
  std::string err;

  // Every line of standard output that parses as a JSON object.
  [[nodiscard]] std::vector<nlohmann::json> Objects() const {
    std::vector<nlohmann::json> objects;
    std::size_t start = 0;
    while (start < out.size()) {
      const std::size_t end = out.find('\n', start);
      const std::string line = out.substr(start, end - start);
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_object()) objects.push_back(std::move(parsed));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return objects;
  }
  // The last object of standard output; null when there is none.
  [[nodiscard]] nlohmann::json Last() const {
    const auto objects = Objects();
    return objects.empty() ? nlohmann::json() : objects.back();
  }
};

// A tarnwick-cli running as a child: its standard output is gathered as it comes, and every
// wait has a limit, so a program that hangs fails its test instead of hanging it (it is
// killed then).
class CliChild {
 public:
  using Ms = std::chrono::milliseconds;

  // `portsDir` becomes TARNWICK_PORTS_DIR, so COM names resolve as the simulator installed
  // them; `inChild` runs in the child before the program starts.
  CliChild(const std::vector<std::string>& args, const std::filesystem::path& portsDir,
           std::filesystem::path stderrFile, const std::function<void()>& inChild = {})
      : stderrFile_(std::move(stderrFile)) {
    const StartedChild child = StartChild("tarnwick-cli", args, portsDir, stderrFile_, inChild);
    pid_ = child.pid;
    fd_ = child.stdoutFd;
  }
  CliChild(const CliChild&) = delete;
  CliChild& operator=(const CliChild&) = delete;
  ~CliChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  [[nodiscard]] const std::string& Out() const { return run_.out; }

  // Gathers standard output until it holds `text`; false when it did not within `limit` or
  // the output ended first.
  bool WaitForOutput(const std::string& text, Ms limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (run_.out.find(text) == std::string::npos) {
      if (!ReadSome(until)) return false;
    }
    return true;
  }

  void Signal(int number) const {
    if (pid_ > 0) ::kill(pid_, number);
  }

  // Gathers the rest of standard output and the exit status. A child that has not ended
  // within `limit` is killed and `hung` says so.
  CliRun Finish(Ms limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (ReadSome(until)) {
    }
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (pid_ > 0) {
      const auto left = std::chrono::duration_cast<Ms>(until - std::chrono::steady_clock::now());
      const std::optional<int> status = WaitForChild(pid_, std::max(left, Ms(0)));
      pid_ = -1;
      run_.hung = !status.has_value();
      if (status && WIFEXITED(*status)) run_.exitCode = WEXITSTATUS(*status);
      if (status && WIFSIGNALED(*status)) run_.signal = WTERMSIG(*status);
    }
    run_.err = ReadTextFile(stderrFile_);
    return run_;
  }

 private:
  // Reads what standard output has; false at its end or when `until` has passed.
  bool ReadSome(std::chrono::steady_clock::time_point until) {
    if (fd_ < 0) return false;
    const auto left = std::chrono::duration_cast<Ms>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{fd_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    run_.out.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::filesystem::path stderrFile_;
  pid_t pid_ = -1;
  int fd_ = -1;
  CliRun run_;
};

// Runs tarnwick-cli to its end (killed after `limit`: a run that hangs fails, see CliRun::hung).
inline CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& portsDir,
                     const std::filesystem::path& stderrFile,
                     std::chrono::milliseconds limit = std::chrono::minutes(4),
                     const std::function<void()>& inChild = {}) {
  CliChild child(args, portsDir, stderrFile, inChild);
  if (!child.Started()) return {};
  return child.Finish(limit);
}

}  // namespace tarnwick::testing
