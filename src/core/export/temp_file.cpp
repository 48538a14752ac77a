#include "export/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace tarnwick {

namespace {

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

}  // namespace

Result<void> TempFileBeside::Create(const std::string& targetPath) {
  Discard();
  const std::filesystem::path target(targetPath);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::string candidate =
        (folder / ("." + target.filename().string() + "." + suffix + ".tmp")).string();
    // 0666 lets the umask decide, as for any other file the user creates.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      target_ = targetPath;
      path_ = candidate;
      return {};
    }
    if (errno != EEXIST) {
      return Failure{"cannot create a file in " + folder.string() + ": " + SystemReason(errno)};
    }
  }
  return Failure{"cannot find a free temporary name in " + folder.string()};
}

Result<void> TempFileBeside::Commit() {
  if (path_.empty()) return Failure{"no temporary file to commit"};
  // The data must be on disk before the rename makes it the target, or a crash could leave
  // an empty workbook where a good one was.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    Failure failure{"cannot flush " + path_ + ": " + SystemReason(errno)};
    if (fd >= 0) ::close(fd);
    Discard();
    return failure;
  }
  ::close(fd);
  if (std::rename(path_.c_str(), target_.c_str()) != 0) {
    Failure failure{"cannot replace " + target_ + ": " + SystemReason(errno)};
    Discard();
    return failure;
  }
  path_.clear();
  return {};
}

void TempFileBeside::Discard() {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
}

}  // namespace tarnwick
