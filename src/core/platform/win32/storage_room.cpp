#include "export/storage_room.h"

#include "wide_text.h"

namespace tarnwick {

// Windows has no per-process file-size limit; only a full disk (or quota) is looked for.
int StorageShortage(const std::string& folder) {
  ULARGE_INTEGER available{};
  if (::GetDiskFreeSpaceExW(win32::Wide(folder).c_str(), &available, nullptr, nullptr) &&
      available.QuadPart == 0) {
    return ENOSPC;
  }
  return 0;
}

}  // namespace tarnwick
