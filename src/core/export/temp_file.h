#pragma once
// A temporary file beside a target file, to be renamed over the target once it is complete.
// Until then the target is untouched; a temporary that is never committed is removed.
#include <string>

#include "base/result.h"
#include "export/export_failure.h"

namespace tarnwick {

class TempFileBeside {
 public:
  TempFileBeside() = default;
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;
  ~TempFileBeside() { Discard(); }

  // Creates a new, empty file with a unique hidden name in the target's folder, in place of
  // any temporary this one held before. The target must be missing or a regular file: a
  // symbolic link is followed to a regular file, which is then the one replaced (the link
  // stays); anything else (a FIFO, a device, a folder) is refused and left as it is.
  [[nodiscard]] Result<void, ExportFailure> Create(const std::string& targetPath);

  // Puts the temporary's data on the disk, so that a late "disk full" shows up here and not
  // after the rename. On failure the temporary is removed.
  [[nodiscard]] Result<void, ExportFailure> Flush();

  // Flushes (if not done yet) and renames the temporary over the target, once more only if it
  // is missing or a regular file; a replaced target keeps its permission bits. On failure the
  // temporary is removed and the target is left as it was.
  [[nodiscard]] Result<void, ExportFailure> Commit();

  // Removes the temporary, if there is one.
  void Discard();

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] const std::string& Folder() const { return folder_; }

 private:
  [[nodiscard]] ExportFailure DiscardWith(ExportFailure failure);

  std::string target_;
  std::string folder_;
  std::string path_;  // empty: no temporary exists
  bool flushed_ = false;
};

}  // namespace tarnwick
