#pragma once
// The real tarnwick-sim program as a child process: started with arguments, its device path
// read from the first line it prints, killed when the test ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"

namespace tarnwick::testing {

class SimProcess {
 public:
  SimProcess(const std::vector<std::string>& args, const std::filesystem::path& portsDir,
             const std::filesystem::path& stderrFile) {
    const StartedChild child = StartChild("tarnwick-sim", args, portsDir, stderrFile);
    pid_ = child.pid;
    stdout_ = child.stdoutFd;
  }

  ~SimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }

  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The first line the program prints: its device path. Waits for output, at most 30 s.
  std::string FirstLine() {
    std::string line;
    char c = 0;
    while (line.size() < 256) {
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0 || ::read(stdout_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
};

inline std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tarnwick::testing
