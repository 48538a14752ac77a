/*
 * Turns decoded effects and configuration values into the JSON and plain text that commands print.
 * PageContext supplies the state a frame is decoded with; the resulting effects then go through
 * EffectsJson and EffectsText, which visit the same list but keep different things. ValuesJson and
 * ValuesText do the same for one side's field values. No state is kept between calls.
 */
#include "effects_json.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/system_calendar.h"
#include "profile/profile_json.h"

namespace tarnwick::cli {
namespace {

// Merges several lambdas into one visitor for std::visit. A lambda naming the effect's type wins
// over the generic one, which therefore catches only the effects not listed.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Seconds and milliseconds come from a single clock reading, so they belong to the same moment.
// The tm fields count years from 1900 and months from 0: 124 and 0 become 2024 and 1.
LocalTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  tarnwick::ToLocalTime(seconds, tm);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     static_cast<int>(ms)};
}

std::string TimeText(const LocalTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
  return text;
}

// Presents the kind's own page as visible and the port as open, since the command line has no
// window to take these from.
DecodeContext PageContext(TerminalKind kind) {
  DecodeContext context;
  context.visiblePage = PageOf(kind);
  context.portOpen = true;
  context.now = LocalNow();
  return context;
}

// Bytes 0x01 and 0xAB give "01 AB". Each step writes two digits, a space and the terminator, which
// fills the four-character buffer; the last space is removed only if there is one, as pop_back on
// an empty string is undefined.
std::string HexText(std::span<const std::uint8_t> bytes) {
  std::string text;
  char digits[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", b);
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// Effects are grouped by type, so their order across groups is lost. A later status replaces an
// earlier one, and a later value replaces an earlier one with the same key.
nlohmann::json EffectsJson(std::span<const Effect> effects) {
  nlohmann::json texts = nlohmann::json::array(), log = nlohmann::json::array(),
                 rows = nlohmann::json::array(), values = nlohmann::json::object();
  std::string status;
  for (const Effect& effect : effects) {
    std::visit(Overloaded{[&](const effect::ShowVersion& e) { texts.push_back(e.text); },
                          [&](const effect::ShowSignal& e) { texts.push_back(e.text); },
                          [&](const effect::SettingValues& e) {
                            for (const auto& [key, value] : e.values) values[key] = value;
                          },
                          [&](const effect::LogLine& e) { log.push_back(e.text.Text()); },
                          [&](const effect::SetStatus& e) { status = e.text.Text(); },
                          [&](const effect::InsertRow& e) { rows.push_back(e.cells); },
                          [](const auto&) {}},
               effect);
  }
  // Empty groups are left out, but the result is an object even without effects, so callers can
  // add their own keys.
  nlohmann::json object = nlohmann::json::object();
  if (!texts.empty()) object["texts"] = texts;
  if (!values.empty()) object["values"] = values;
  if (!log.empty()) object["log"] = log;
  if (!status.empty()) object["status"] = status;
  if (!rows.empty()) object["rows"] = rows;
  return object;
}

// Keeps the order of the effects, and unlike the JSON form it prints every non-empty status rather
// than the last one.
std::string EffectsText(std::span<const Effect> effects) {
  std::string text;
  auto line = [&](const std::string& s) {
    if (s.empty()) return;
    if (!text.empty()) text += '\n';
    text += s;
  };
  for (const Effect& effect : effects) {
    std::visit(Overloaded{[&](const effect::ShowVersion& e) { line(e.text); },
                          [&](const effect::ShowSignal& e) { line(e.text); },
                          [&](const effect::SettingValues& e) {
                            for (const auto& [key, value] : e.values) line(key + " = " + value);
                          },
                          [&](const effect::LogLine& e) { line(e.text.Text()); },
                          [&](const effect::SetStatus& e) { line(e.text.Text()); },
                          [&](const effect::InsertRow& e) {
                            std::string row;
                            // The gap depends on the row's text so far, so leading empty cells add
                            // nothing: "", "a", "b" gives "a  b".
                            for (const auto& cell : e.cells)
                              row += (row.empty() ? "" : "  ") + cell;
                            line(row);
                          },
                          [](const auto&) {}},
               effect);
  }
  return text;
}

nlohmann::json ValuesJson(TerminalKind kind, RadioSide side, const FieldValues& values) {
  // Through the settings file's own writer, so keys and value types are the profile's.
  Profile profile;
  profile.kind = kind;
  // Clears the Lora section a new Profile may hold, so only the requested side is written; the
  // next line fills it again when that side is Lora.
  profile.lora.reset();
  profile.Section(side) = values;
  // With exceptions off, unparsable text gives a discarded value, which is not an object and so
  // ends as an empty one.
  nlohmann::json root = nlohmann::json::parse(ProfileToJson(profile), nullptr, false);
  if (!root.is_object()) return nlohmann::json::object();
  // The values may sit under the side's name or directly at the top level; in the latter case the
  // profile's own keys are removed so that only settings remain.
  if (const auto it = root.find(std::string(SideName(side))); it != root.end()) return *it;
  for (const char* meta : {"kind", "format_version", "name", "expected_version"}) root.erase(meta);
  return root;
}

// The two-space indent sets the values under the side heading that the read command prints above
// them.
std::string ValuesText(const FieldValues& values) {
  std::string text;
  for (const auto& [key, value] : values) {
    if (!text.empty()) text += '\n';
    text += "  " + key + " = " + value;
  }
  return text;
}

}  // namespace tarnwick::cli
