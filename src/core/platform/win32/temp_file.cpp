#include "export/temp_file.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "base/outside_file.h"
#include "text/outside_file_text.h"
#include "text/translate_noop.h"
#include "wide_text.h"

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

// Only a regular file (or nothing) is ever replaced: a folder or a device in its place is
// refused. Windows gives a replaced file the folder's permissions either way, so there are no
// permission bits to carry over.
Result<void, ExportFailure> CheckReplaceable(const std::string& path) {
  const std::optional<FileNodeKind> node = NodeAt(path);
  if (node && *node != FileNodeKind::Regular) return NotReplaceable(path, *node);
  return {};
}

ExportFailure LastSystemFailure(const std::string& what) {
  const int error = win32::ErrnoOf(::GetLastError());
  return SystemExportFailure(error, what + ": " + SystemReason(error));
}

}  // namespace

Result<void, ExportFailure> TempFileBeside::Create(const std::string& targetPath) {
  Discard();
  if (auto replaceable = CheckReplaceable(targetPath); !replaceable.ok()) {
    return std::move(replaceable).error();
  }
  const std::filesystem::path target(win32::Wide(targetPath));
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = L".";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t suffix[16];
    std::swprintf(suffix, 16, L"%08x", static_cast<unsigned>(random()));
    const std::filesystem::path candidate =
        folder / (L"." + target.filename().wstring() + L"." + suffix + L".tmp");
    const HANDLE file =
        ::CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      target_ = targetPath;
      folder_ = win32::Utf8(folder.wstring());
      path_ = win32::Utf8(candidate.wstring());
      flushed_ = false;
      return {};
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      const int code = win32::ErrnoOf(error);
      return SystemExportFailure(code, "cannot create a file in " + win32::Utf8(folder.wstring()) +
                                           ": " + SystemReason(code));
    }
  }
  return OtherExportFailure(
      {QT_TRANSLATE_NOOP("core", "找不到可用的临时文件名")},
      "cannot find a free temporary name in " + win32::Utf8(folder.wstring()));
}

Result<void, ExportFailure> TempFileBeside::Flush() {
  if (path_.empty())
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "没有临时文件")},
                              "no temporary file to commit");
  // The data must be on disk before the rename makes it the target, or a crash could leave
  // an empty workbook where a good one was.
  const HANDLE file =
      ::CreateFileW(win32::Wide(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || !::FlushFileBuffers(file)) {
    ExportFailure failure = LastSystemFailure("cannot flush " + path_);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return DiscardWith(std::move(failure));
  }
  ::CloseHandle(file);
  flushed_ = true;
  return {};
}

Result<void, ExportFailure> TempFileBeside::Commit() {
  if (!flushed_) {
    if (Result<void, ExportFailure> flushed = Flush(); !flushed.ok()) return flushed;
  }
  // Looked at again: something other than a file may have been put there meanwhile.
  if (auto replaceable = CheckReplaceable(target_); !replaceable.ok()) {
    return DiscardWith(std::move(replaceable).error());
  }
  // Write-through: the call returns once the rename is on the disk, as the folder's fsync
  // makes sure elsewhere.
  if (!::MoveFileExW(win32::Wide(path_).c_str(), win32::Wide(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return DiscardWith(LastSystemFailure("cannot replace " + target_));
  }
  path_.clear();
  return {};
}

ExportFailure TempFileBeside::DiscardWith(ExportFailure failure) {
  Discard();
  return failure;
}

void TempFileBeside::Discard() {
  if (!path_.empty()) {
    ::DeleteFileW(win32::Wide(path_).c_str());
    path_.clear();
  }
  flushed_ = false;
}

}  // namespace tarnwick
