#include "upgrade/file_image_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "wide_text.h"

namespace tarnwick {

namespace {

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

}  // namespace

Result<std::uint64_t> FileImageSource::Open(const std::string& path) {
  Close();
  const std::wstring wide = win32::Wide(path);
  // A folder does not open as a file on Windows; say what it is rather than "access denied".
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return Failure{SystemReason(EISDIR)};
  }
  std::FILE* file = ::_wfopen(wide.c_str(), L"rb");
  if (file == nullptr) return Failure{SystemReason(errno)};
  struct _stat64 info {};
  if (::_fstat64(::_fileno(file), &info) != 0) {
    const int error = errno;
    std::fclose(file);
    return Failure{SystemReason(error)};
  }
  // A device name (NUL, COM1) opens too, but is no image.
  if ((info.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(file);
    return Failure{"Not a regular file"};
  }
  // Unbuffered: the image is read whole in a few large reads, which a buffer would only copy.
  std::setvbuf(file, nullptr, _IONBF, 0);
  file_ = file;
  return static_cast<std::uint64_t>(info.st_size);
}

Result<std::size_t> FileImageSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) {
  if (file_ == nullptr) return Failure{SystemReason(EBADF)};
  if (::_fseeki64(file_, static_cast<__int64>(offset), SEEK_SET) != 0) {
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
