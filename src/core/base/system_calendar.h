#pragma once
// The C library's calendar and file calls whose form differs between systems (localtime_r and
// the offset in struct tm on POSIX, localtime_s and wide paths on Windows).
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace tarnwick {

// The local calendar time of `seconds`; false when the system cannot say.
bool ToLocalTime(std::time_t seconds, std::tm& out);

// The local time's offset from UTC at `seconds`, in seconds (east positive).
long LocalUtcOffsetSeconds(std::time_t seconds);

// std::fopen for a path as the system spells it (UTF-16 on Windows).
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace tarnwick
