#pragma once
// A temporary file beside a target file, to be renamed over the target once it is complete.
// Until then the target is untouched; a temporary that is never committed is removed.
#include <string>

#include "base/result.h"

namespace tarnwick {

class TempFileBeside {
 public:
  TempFileBeside() = default;
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;
  ~TempFileBeside() { Discard(); }

  // Creates a new, empty file with a unique hidden name in the target's folder, in place of
  // any temporary this one held before.
  [[nodiscard]] Result<void> Create(const std::string& targetPath);

  // Flushes the temporary to disk and renames it over the target. On failure the temporary
  // is removed and the target is left as it was.
  [[nodiscard]] Result<void> Commit();

  // Removes the temporary, if there is one.
  void Discard();

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string target_;
  std::string path_;  // empty: no temporary exists
};

}  // namespace tarnwick
