#pragma once
// Runs the real tarnwick-cli as a child with the given arguments and collects its exit status,
// standard output (one JSON object a line with --json) and standard error.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/station/sim_process.h"

namespace tarnwick::testing {

struct CliRun {
  int exitCode = -1;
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

// `portsDir` becomes TARNWICK_PORTS_DIR, so COM names resolve as the simulator installed them.
inline CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& portsDir,
                     const std::filesystem::path& stderrFile) {
  CliRun run;
  const StartedChild child = StartChild("tarnwick-cli", args, portsDir, stderrFile);
  if (child.pid < 0) return run;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(child.stdoutFd, buffer, sizeof buffer);
    if (n <= 0) break;
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(child.stdoutFd);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadTextFile(stderrFile);
  return run;
}

}  // namespace tarnwick::testing
