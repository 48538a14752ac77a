/*
 * Names a likely reason for a failed write as an errno value: no blocks left for ordinary users,
 * or a file size limit on the process.
 */
#include "export/storage_room.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace tarnwick {

int StorageShortage(const std::string& folder) {
  struct statvfs space {};
  rlimit sizeLimit{};
  if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return ENOSPC;
  // Any finite limit counts, whatever its size.
  if (::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0 && sizeLimit.rlim_cur != RLIM_INFINITY) {
    return EFBIG;
  }
  return 0;
}

}  // namespace tarnwick
