/*
 * Wraps the platform's local time conversion and file opening.
 */
#include "base/system_calendar.h"

namespace tarnwick {

bool ToLocalTime(std::time_t seconds, std::tm& out) {
  return ::localtime_r(&seconds, &out) != nullptr;
}

long LocalUtcOffsetSeconds(std::time_t seconds) {
  std::tm local{};
  // A failed conversion counts as UTC. Offsets east of Greenwich are positive: UTC+8 gives 28800.
  if (!::localtime_r(&seconds, &local)) return 0;
  return local.tm_gmtoff;
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace tarnwick
