/*
 * Shifts a UTC instant by a given offset and prints the shifted calendar fields followed by that
 * offset.
 */
#include "results/unit_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/system_calendar.h"

namespace tarnwick {

std::string IsoTimeText(std::int64_t epochMs, int utcOffsetMinutes) {
  using namespace std::chrono;
  const sys_time<milliseconds> local{milliseconds(epochMs) + minutes(utcOffsetMinutes)};
  // floor rounds down rather than toward zero, so times before 1970 keep a positive time of day:
  // -1 ms at offset 0 is 1969-12-31 23:59:59.999.
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{local - day};
  // The sign is printed on its own, so hours and minutes come from the magnitude: -210 gives
  // -03:30.
  const int offset = std::abs(utcOffsetMinutes);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()),
                static_cast<int>(clock.subseconds().count()), utcOffsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}

int LocalUtcOffsetMinutes(std::int64_t epochMs) {
  const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
  return static_cast<int>(LocalUtcOffsetSeconds(seconds) / 60);
}

}  // namespace tarnwick
