#include "base/system_calendar.h"

#include <string>

namespace tarnwick {

bool ToLocalTime(std::time_t seconds, std::tm& out) {
  return ::localtime_s(&out, &seconds) == 0;
}

// struct tm carries no offset here: the local calendar read back as if it were UTC tells it.
long LocalUtcOffsetSeconds(std::time_t seconds) {
  std::tm local{};
  if (::localtime_s(&local, &seconds) != 0) return 0;
  const std::time_t asUtc = ::_mkgmtime(&local);
  return asUtc == static_cast<std::time_t>(-1) ? 0 : static_cast<long>(asUtc - seconds);
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return ::_wfopen(path.c_str(), wideMode.c_str());
}

}  // namespace tarnwick
