#pragma once
// What decoding a received frame asks the window to do. The decoder is a pure function from a
// frame to a list of these; the view applies them, tests assert on them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "kind/terminal_kind.h"
#include "protocol/field_values.h"
#include "text/core_message.h"

namespace tarnwick {

// Page numbers of the view: the log page, then one page per kind in the kind table's order
// (PageOf). The names are shorthand for today's kinds; a kind's page is PageOf(kind).
enum class Page : int { Log = 0, Humidity = 1, Smoke = 2, Angle = 3, Level = 4, Vibration = 5 };

// What kind of log line it is; the log page shows each in its own colour.
enum class LogSeverity {
  Normal,  // what the tool is doing (black)
  Error,   // something the user must act on (red)
  Reply,   // what a terminal answered (blue)
};

inline constexpr char kSuccessful[] = "Successful!";

namespace effect {
// A row at the top of the record list of `page`; cells are UTF-8 texts in column order. A cell
// is data (an address, a time, a value) shown as it is, unless its bit in `words` is set (bit N
// for cell N): then it is the core's words, marked for translation under "core".
struct InsertRow {
  Page page;
  std::vector<std::string> cells;
  std::uint32_t words = 0;
  bool operator==(const InsertRow&) const = default;
};
// A configuration read-back (or part of one) for `side` of `page`: values by their key in the
// settings description, as the page shows them ("%08d" addresses, "470.50" frequencies, a
// combo's entry text or "" for no selection, "a.b.c.d" server addresses, kSwitchOn/kSwitchOff).
struct SettingValues {
  Page page;
  RadioSide side;
  FieldValues values;
  bool operator==(const SettingValues&) const = default;
};
// A version text a terminal sent, for the version box of `side` of `page`.
struct ShowVersion {
  Page page;
  RadioSide side;
  std::string text;
  bool operator==(const ShowVersion&) const = default;
};
// The NB signal strength a terminal sent, for the box of `page` that shows it.
struct ShowSignal {
  Page page;
  std::string text;
  bool operator==(const ShowSignal&) const = default;
};
struct LogLine {
  LogSeverity severity;
  CoreMessage text;
  bool operator==(const LogLine&) const = default;
};
// Show this page and record it as the shown page.
struct SwitchPage {
  Page page;
  bool operator==(const SwitchPage&) const = default;
};
struct SetStatus {
  CoreMessage text;
  bool operator==(const SetStatus&) const = default;
};
// Bytes to write to the port (only produced while the port is open).
struct WriteBytes {
  std::vector<std::uint8_t> bytes;
  bool operator==(const WriteBytes&) const = default;
};
// Create the serial upgrade dialog if needed and show it.
struct OpenSerialUpgrade {
  bool operator==(const OpenSerialUpgrade&) const = default;
};
}  // namespace effect

using Effect = std::variant<effect::InsertRow, effect::SettingValues, effect::ShowVersion,
                            effect::ShowSignal, effect::LogLine, effect::SwitchPage,
                            effect::SetStatus, effect::WriteBytes, effect::OpenSerialUpgrade>;

}  // namespace tarnwick
