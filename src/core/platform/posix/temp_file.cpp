#include "export/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>
#include "base/outside_file.h"
#include "text/outside_file_text.h"
#include "text/translate_noop.h"

namespace tarnwick {

namespace {

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

ExportFailure NotReplaceable(const std::string& path, FileNodeKind found) {
  return OtherExportFailure(
      {QT_TRANSLATE_NOOP("core", "目标是%1，不是普通文件，未覆盖"), {FileNodeWords(found)}},
      path + " is " + FileNodeName(found) + ", not a regular file; it was left as it is");
}

// The file the temporary will replace: the target, or the regular file a symbolic link leads
// to (the link stays, its file is replaced; a link that leads nowhere is replaced like a
// missing file). Only a regular file is ever replaced: a FIFO, a device, a folder or a socket
// in its place is refused, since a rename would swap the special file for a plain one.
Result<std::string, ExportFailure> ReplaceableTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return path;
  if (!S_ISLNK(info.st_mode)) {
    return NotReplaceable(path, NodeAt(path).value_or(FileNodeKind::Other));
  }
  const std::optional<FileNodeKind> end = NodeAt(path);
  if (!end) return path;
  if (*end != FileNodeKind::Regular) return NotReplaceable(path, *end);
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) {
    const int error = errno;
    return SystemExportFailure(error, "cannot follow " + path + ": " + SystemReason(error));
  }
  return std::string(resolved);
}

}  // namespace

Result<void, ExportFailure> TempFileBeside::Create(const std::string& targetPath) {
  Discard();
  auto replaceable = ReplaceableTarget(targetPath);
  if (!replaceable.ok()) return std::move(replaceable).error();
  const std::string followed = std::move(replaceable).value();
  const std::filesystem::path target(followed);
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
      // A private workbook's data must not be readable to others while it is written either.
      struct stat old {};
      if (::stat(followed.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(fd, old.st_mode & 07777);
      }
      ::close(fd);
      target_ = followed;
      folder_ = folder.string();
      path_ = candidate;
      flushed_ = false;
      return {};
    }
    if (errno != EEXIST) {
      const int error = errno;
      return SystemExportFailure(
          error, "cannot create a file in " + folder.string() + ": " + SystemReason(error));
    }
  }
  return OtherExportFailure({QT_TRANSLATE_NOOP("core", "找不到可用的临时文件名")},
                            "cannot find a free temporary name in " + folder.string());
}

Result<void, ExportFailure> TempFileBeside::Flush() {
  if (path_.empty())
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "没有临时文件")},
                              "no temporary file to commit");
  // The data must be on disk before the rename makes it the target, or a crash could leave
  // an empty workbook where a good one was.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return DiscardWith(
        SystemExportFailure(error, "cannot flush " + path_ + ": " + SystemReason(error)));
  }
  ::close(fd);
  flushed_ = true;
  return {};
}

Result<void, ExportFailure> TempFileBeside::Commit() {
  if (!flushed_) {
    if (Result<void, ExportFailure> flushed = Flush(); !flushed.ok()) return flushed;
  }
  // Looked at again: something other than a file may have been put there meanwhile.
  if (auto replaceable = ReplaceableTarget(target_); !replaceable.ok()) {
    return DiscardWith(std::move(replaceable).error());
  }
  // A replaced file keeps who may read it: a private workbook must not become readable to
  // all through the umask's default.
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::chmod(path_.c_str(), old.st_mode & 07777) != 0) {
    const int error = errno;
    return DiscardWith(SystemExportFailure(
        error, "cannot give " + path_ + " the mode of " + target_ + ": " + SystemReason(error)));
  }
  if (std::rename(path_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    return DiscardWith(
        SystemExportFailure(error, "cannot replace " + target_ + ": " + SystemReason(error)));
  }
  path_.clear();
  // The rename itself is on disk once the folder is; if this fails the file is still whole.
  if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return {};
}

ExportFailure TempFileBeside::DiscardWith(ExportFailure failure) {
  Discard();
  return failure;
}

void TempFileBeside::Discard() {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
  flushed_ = false;
}

}  // namespace tarnwick
