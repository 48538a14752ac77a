#pragma once
// One terminal that went through the production station: what it was, what it was given, what
// it answered and how it was judged. The results store keeps one of these per unit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kind/terminal_kind.h"

namespace tarnwick {

enum class Verdict { Pass, Fail };

struct UnitRecord {
  // The unit's own id, a UUID given when it was judged: the shared server takes a unit once
  // however often it is sent. Empty in units recorded before ids were given.
  std::string id;
  std::int64_t timeMs = 0;   // when the verdict was given, ms since 1970-01-01 UTC
  int utcOffsetMinutes = 0;  // the station's local offset from UTC at that moment
  std::string station;       // host name of the station's machine
  std::string port;          // the serial port the unit was on ("COM5", "/dev/ttyUSB0")
  TerminalKind kind = TerminalKind::Th;
  std::string nodeAddress;  // the address written, as the page shows it, leading zeros kept
  // What the unit answered with before anything was written: the address it replied from
  // ("%08d", as the page shows a node address) and its firmware version. A unit that failed
  // can be traced by these, whatever it was given.
  std::string foundNodeAddress;
  std::string firmwareVersion;
  std::string profileName;
  std::string profileHash;    // computed by the caller, kept as given
  std::string writtenValues;  // JSON text, kept as given
  std::string readValues;     // JSON text, kept as given
  Verdict verdict = Verdict::Fail;
  std::string reason;  // why the unit failed; empty on a pass
  // The per-unit list the unit's values came from (a hash of the file's bytes) and its row,
  // from 1; empty and 0 without a list.
  std::string unitListHash;
  std::int64_t unitListRow = 0;

  friend bool operator==(const UnitRecord&, const UnitRecord&) = default;
};

// pass, fail.
[[nodiscard]] std::string_view VerdictCode(Verdict verdict);
[[nodiscard]] std::optional<Verdict> VerdictFromCode(std::string_view code);

}  // namespace tarnwick
