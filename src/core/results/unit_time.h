#pragma once
// The time of a unit as people and range queries want it: ISO 8601 text with milliseconds and
// the station's UTC offset, computed from ms since the epoch that the caller's clock gave.
#include <cstdint>
#include <string>

namespace tarnwick {

// e.g. 2026-12-15T23:19:16.123+08:00 for the UTC instant 15:19:16.123 at offset +480.
[[nodiscard]] std::string IsoTimeText(std::int64_t epochMs, int utcOffsetMinutes);

// The local time zone's offset from UTC at `epochMs`, in minutes (daylight saving included).
[[nodiscard]] int LocalUtcOffsetMinutes(std::int64_t epochMs);

}  // namespace tarnwick
