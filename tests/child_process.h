#pragma once
// One of the project's own programs (tarnwick-sim, tarnwick-cli) started as a child of a test:
// its COM names resolve through a ports folder of the test's own, its standard error goes to a
// file, and its standard output comes back through a pipe.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::testing {

struct StartedChild {
  pid_t pid = -1;     // -1 when it could not be started
  int stdoutFd = -1;  // the read end of its standard output; the caller closes it
};

// Starts TARNWICK_BINARY_DIR/`program` with `args`; `inChild` runs in the child just before
// the program (to set a resource limit, say).
inline StartedChild StartChild(const std::string& program, const std::vector<std::string>& args,
                               const std::filesystem::path& portsDir,
                               const std::filesystem::path& stderrFile,
                               const std::function<void()>& inChild = {}) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::close(out[0]);
    ::setenv("TARNWICK_PORTS_DIR", portsDir.c_str(), 1);
    if (inChild) inChild();
    const std::string path = std::string(TARNWICK_BINARY_DIR) + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return {};
  }
  return {pid, out[0]};
}

}  // namespace tarnwick::testing
