#include "sim/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarnwick::sim {
namespace {

// The folder part of `path`, with its slash ("" for a bare name, "/" for the root's files).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string WriteImageFile(const std::string& path, std::span<const std::uint8_t> image) {
  // A new file of our own in the target's folder (created exclusively, so a name planted in
  // advance, symlink or not, is never opened), then renamed over the target in one step.
  std::string name = FolderOf(path) + ".tarnwick-image-XXXXXX";
  std::vector<char> temp(name.begin(), name.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return name + ": " + std::strerror(errno);
  name = temp.data();
  // mkstemp makes the file readable by its owner only; an image is an ordinary output file.
  ::fchmod(fd, 0644);
  int error = WriteAll(fd, image) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(name.c_str());
    return name + ": " + std::strerror(error);
  }
  if (std::rename(name.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(name.c_str());
    return path + ": " + std::strerror(e);
  }
  return {};
}

}  // namespace tarnwick::sim
