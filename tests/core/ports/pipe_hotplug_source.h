#pragma once
// Plug events a test writes into a pipe, one "add NAME" / "remove NAME" / "change NAME" line each,
// as the udev monitor would deliver them. The write end lives as long as the source.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "ports/hotplug_source.h"

namespace tarnwick::test {

class PipeHotplugSource : public HotplugSource {
 public:
  PipeHotplugSource() {
    if (::pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~PipeHotplugSource() override {
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  PipeHotplugSource(const PipeHotplugSource&) = delete;
  PipeHotplugSource& operator=(const PipeHotplugSource&) = delete;

  int Fd() const override { return fds_[0]; }
  std::optional<HotplugEvent> Next() override {
    std::string line;
    char c;
    while (::read(fds_[0], &c, 1) == 1 && c != '\n') line += c;
    if (line.empty()) return std::nullopt;
    const auto space = line.find(' ');
    const std::string action = line.substr(0, space), name = line.substr(space + 1);
    HotplugEvent e{HotplugEvent::Action::Change, name, "/dev/" + name};
    if (action == "add") e.action = HotplugEvent::Action::Add;
    if (action == "remove") e.action = HotplugEvent::Action::Remove;
    return e;
  }
  int WriteEnd() const { return fds_[1]; }

 private:
  int fds_[2];
};

// Writes whole event lines; false when the pipe took less.
inline bool SendPlugEvents(int writeEnd, const char* lines) {
  const auto size = static_cast<ssize_t>(std::strlen(lines));
  return ::write(writeEnd, lines, static_cast<std::size_t>(size)) == size;
}

}  // namespace tarnwick::test
