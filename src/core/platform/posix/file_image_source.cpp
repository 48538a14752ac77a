#include "upgrade/file_image_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tarnwick {

namespace {

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

}  // namespace

Result<std::uint64_t> FileImageSource::Open(const std::string& path) {
  Close();
  // Non-blocking, so that a FIFO chosen by mistake is rejected below instead of hanging the
  // open until some writer appears.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{SystemReason(errno)};

  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return Failure{SystemReason(error)};
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Failure{S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : "Not a regular file"};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    return Failure{SystemReason(error)};
  }
  // Unbuffered: the image is read whole in a few large reads, which a buffer would only copy.
  std::setvbuf(file, nullptr, _IONBF, 0);
  file_ = file;
  return static_cast<std::uint64_t>(info.st_size);
}

Result<std::size_t> FileImageSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) {
  if (file_ == nullptr) return Failure{SystemReason(EBADF)};
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    return Failure{SystemReason(errno)};
  }
  const std::size_t count = std::fread(dest.data(), 1, dest.size(), file_);
  if (count < dest.size() && std::ferror(file_)) {
    const int error = errno;
    std::clearerr(file_);
    return Failure{SystemReason(error != 0 ? error : EIO)};
  }
  return count;
}

void FileImageSource::Close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

}  // namespace tarnwick
