/*
 * Reads a whole file into memory up to a byte limit and refuses whatever is not a regular file.
 * ReadOutsideFile checks the type by path, opens, checks the open descriptor again, and then reads
 * until end of file, so the size from fstat is a first guess and not the final word. Failures
 * carry the problem, the node kind, the limit, the errno value and a readable text.
 */
#include "base/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tarnwick {
namespace {

FileNodeKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileNodeKind::Regular;
  if (S_ISDIR(mode)) return FileNodeKind::Directory;
  if (S_ISFIFO(mode)) return FileNodeKind::Fifo;
  if (S_ISCHR(mode)) return FileNodeKind::CharacterDevice;
  if (S_ISBLK(mode)) return FileNodeKind::BlockDevice;
  if (S_ISSOCK(mode)) return FileNodeKind::Socket;
  return FileNodeKind::Other;
}

// Callers copy errno before they build the text for this, since the string work may change it.
OutsideFileError SystemError(OutsideFileProblem problem, int error, const std::string& what) {
  return {problem, FileNodeKind::Other, 0, error,
          what + ": " + std::generic_category().message(error)};
}

OutsideFileError NotRegular(FileNodeKind found, const std::string& path) {
  return {OutsideFileProblem::NotRegular, found, 0, 0,
          path + " is " + FileNodeName(found) + ", not a regular file"};
}

OutsideFileError TooLarge(std::size_t limit, const std::string& path) {
  return {OutsideFileProblem::TooLarge, FileNodeKind::Regular, limit, 0,
          path + " is larger than " + std::to_string(limit) + " bytes"};
}

// Closes the file on each way out of ReadOutsideFile; a copy would close the same number twice, so
// copying is barred.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<FileNodeKind> NodeAt(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links: a link reports the kind of its target, and one that leads nowhere
  // gives nullopt.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return KindOf(info.st_mode);
}

Result<std::string, OutsideFileError> ReadOutsideFile(const std::string& path,
                                                      std::size_t maxBytes) {
  // A device is not even opened: opening one can have effects of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    return SystemError(
        error == ENOENT ? OutsideFileProblem::Missing : OutsideFileProblem::CannotOpen, error,
        "cannot open " + path);
  }
  if (!S_ISREG(info.st_mode)) return NotRegular(KindOf(info.st_mode), path);

  // Without O_NONBLOCK a FIFO swapped in since the look above would hold the open until a
  // writer came; the descriptor's own type is what counts.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) {
    const int error = errno;
    return SystemError(
        error == ENOENT ? OutsideFileProblem::Missing : OutsideFileProblem::CannotOpen, error,
        "cannot open " + path);
  }
  if (::fstat(fd.Get(), &info) != 0) {
    const int error = errno;
    return SystemError(OutsideFileProblem::CannotRead, error, "cannot read " + path);
  }
  if (!S_ISREG(info.st_mode)) return NotRegular(KindOf(info.st_mode), path);
  // Refuses early, before memory is taken for the text; a file of exactly maxBytes is still
  // accepted.
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return TooLarge(maxBytes, path);
  }

  // The file may grow while it is read: one byte beyond the limit tells.
  std::string text;
  // With a limit of 100 and a file of 40 bytes this makes 41: the first read can take all 40, and
  // the spare byte leaves room for the read that returns 0 at the end.
  text.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      if (have > maxBytes) return TooLarge(maxBytes, path);
      // Needed when the file grew or reported size 0, as many in /proc do: from 1 byte the text
      // goes to 4098, then on, but not past maxBytes + 1.
      text.resize(std::min(maxBytes + 1, have * 2 + 4096));
    }
    const ssize_t n = ::read(fd.Get(), text.data() + have, text.size() - have);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      return SystemError(OutsideFileProblem::CannotRead, error, "cannot read " + path);
    }
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) return TooLarge(maxBytes, path);
  text.resize(have);
  return text;
}

}  // namespace tarnwick
