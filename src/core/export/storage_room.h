#pragma once
// Why a file written to a folder may have been cut short, asked of the system after the fact.
#include <string>

namespace tarnwick {

// ENOSPC when the folder's disk has no room left for this user, EFBIG when the process may not
// write files above some size (ulimit -f); 0 when neither holds or the system does not say.
[[nodiscard]] int StorageShortage(const std::string& folder);

}  // namespace tarnwick
