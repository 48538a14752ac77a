/*
 * Reads a whole file of limited size into memory and refuses what is not a regular file. The path
 * is judged first, so that a device or folder is not opened, and the open handle is judged again
 * before its size and content are read. Each failure comes back as an OutsideFileError with a
 * problem, a message and, for system errors, an errno value.
 */
#include "base/outside_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "wide_text.h"

namespace tarnwick {
namespace {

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

// "\\.\COM5" and the like name a device, which is never opened just to look at it.
bool IsDevicePath(const std::string& path) {
  // Other device names pass this test and are left to the file attributes and the type of the
  // opened handle.
  return path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0;
}

// Owns the handle, so each early return in ReadOutsideFile closes the file. Copying is barred
// because two owners would close it twice.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  [[nodiscard]] HANDLE Get() const { return h_; }

 private:
  HANDLE h_;
};

// A folder would count as a disk file here too, but CreateFileW opens none without
// FILE_FLAG_BACKUP_SEMANTICS.
FileNodeKind KindOfHandle(HANDLE h) {
  switch (::GetFileType(h)) {
    case FILE_TYPE_DISK:
      return FileNodeKind::Regular;
    case FILE_TYPE_CHAR:
      return FileNodeKind::CharacterDevice;
    case FILE_TYPE_PIPE:
      return FileNodeKind::Fifo;
    default:
      return FileNodeKind::Other;
  }
}

}  // namespace

std::optional<FileNodeKind> NodeAt(const std::string& path) {
  if (IsDevicePath(path)) return FileNodeKind::CharacterDevice;
  const DWORD attributes = ::GetFileAttributesW(win32::Wide(path).c_str());
  // Empty means the attributes could not be read, for whatever reason; the caller takes the reason
  // from GetLastError.
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileNodeKind::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileNodeKind::CharacterDevice;
  return FileNodeKind::Regular;
}

Result<std::string, OutsideFileError> ReadOutsideFile(const std::string& path,
                                                      std::size_t maxBytes) {
  const std::optional<FileNodeKind> node = NodeAt(path);
  if (!node) {
    // Must directly follow the NodeAt call, since another system call in between could replace the
    // error code.
    const int error = win32::ErrnoOf(::GetLastError());
    return SystemError(
        error == ENOENT ? OutsideFileProblem::Missing : OutsideFileProblem::CannotOpen, error,
        "cannot open " + path);
  }
  if (*node != FileNodeKind::Regular) return NotRegular(*node, path);

  // Others may go on reading, writing or even deleting the file meanwhile, as on the other
  // systems; the handle's own type is what counts.
  const Handle file(::CreateFileW(win32::Wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    const int error = win32::ErrnoOf(::GetLastError());
    return SystemError(
        error == ENOENT ? OutsideFileProblem::Missing : OutsideFileProblem::CannotOpen, error,
        "cannot open " + path);
  }
  // The path may have come to name something else since NodeAt looked; the open handle cannot.
  if (const FileNodeKind kind = KindOfHandle(file.Get()); kind != FileNodeKind::Regular) {
    return NotRegular(kind, path);
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) {
    return SystemError(OutsideFileProblem::CannotRead, win32::ErrnoOf(::GetLastError()),
                       "cannot read " + path);
  }
  // Turns away a file already over the limit before memory is set aside for it.
  if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    return TooLarge(maxBytes, path);
  }

  // The file may grow while it is read: one byte beyond the limit tells.
  std::string text;
  // The spare byte also lets the end be found without growing: a file of 100 bytes gets a buffer
  // of 101, and the second read asks for 1 byte and gets 0.
  text.resize(std::min<std::size_t>(static_cast<std::size_t>(size.QuadPart), maxBytes) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      if (have > maxBytes) return TooLarge(maxBytes, path);
      // Growth stops at one byte over the limit. With a limit of 1000, a full buffer of 101 grows
      // to 1001, not 4298, and if that fills too the file is too large.
      text.resize(std::min(maxBytes + 1, have * 2 + 4096));
    }
    // ReadFile takes a 32-bit count, so a larger remainder is read in rounds of at most 1 GiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size() - have, 1 << 30));
    DWORD got = 0;
    if (!::ReadFile(file.Get(), text.data() + have, want, &got, nullptr)) {
      return SystemError(OutsideFileProblem::CannotRead, win32::ErrnoOf(::GetLastError()),
                         "cannot read " + path);
    }
    // A successful read of 0 bytes is the end of the file; a shorter read than asked for just goes
    // round again.
    if (got == 0) break;
    have += got;
  }
  if (have > maxBytes) return TooLarge(maxBytes, path);
  text.resize(have);
  return text;
}

}  // namespace tarnwick
