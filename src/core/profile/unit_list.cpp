/*
 * Turns the text of a per-unit list into columns and rows, and lays one row over a profile. Load
 * hands the file's text to Parse, which takes the first line that is not blank as the header,
 * resolves each column to the settings it sets and checks later values against them. The first
 * error ends the parse, while a short row only adds a warning. Rows keep the column names as
 * written, so ApplyUnitValues resolves them again for the profile's kind.
 */
#include "profile/unit_list.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/outside_file.h"
#include "profile/profile_json.h"
#include "profile/profile_texts.h"
#include "profile/section_check.h"
#include "protocol/field_schema.h"
#include "text/core_message.h"
#include "text/outside_file_text.h"
#include "text/shown_value.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

// A list longer than this is not a list of units a line works through in a day.
constexpr std::size_t kMaxListBytes = 8u << 20;

// One setting on one side; equality takes both, so the same key on the two sides is not a repeat.
struct Target {
  RadioSide side;
  std::string key;
  bool operator==(const Target&) const = default;
};

// The sides and keys a column sets; empty when it names no key of the kind.
std::vector<Target> Resolve(TerminalKind kind, std::string_view column) {
  std::vector<Target> out;
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    if (!HasSide(kind, side)) continue;
    std::string_view key = column;
    const std::string prefix = std::string(SideName(side)) + ".";
    if (column.find('.') != std::string_view::npos) {
      // A dotted column counts only for the side it names: "nb.period" is skipped for LoRa and
      // leaves "period" for NB.
      if (!column.starts_with(prefix)) continue;
      key.remove_prefix(prefix.size());
    }
    if (FindField(kind, side, key)) out.push_back(Target{side, std::string(key)});
  }
  return out;
}

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // Without a further comma the count is larger than what remains, and substr stops at the end
    // of the line. "1001," gives two fields, the second empty, so a trailing comma counts as a
    // value given.
    out.emplace_back(Trimmed(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

ProfileError LineError(int line, std::string key, CoreMessage message, std::string detail) {
  return ProfileError{std::move(key), line, std::move(message),
                      "line " + std::to_string(line) + ": " + std::move(detail)};
}

}  // namespace

Result<UnitList, ProfileError> UnitList::Parse(std::string_view text, TerminalKind kind) {
  // Left in place, the mark would become part of the first column's name, which would then match
  // no key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  UnitList list;
  std::vector<std::vector<Target>> targets;
  int lineNo = 0;
  std::size_t start = 0;
  // Text that ends in a newline gives one more empty line, with start equal to the size, which is
  // skipped below; the next start lies past the size and ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    // Trimmed removes only spaces and tabs, so a carriage return would stay in the last field.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (Trimmed(line).empty()) continue;
    if (line.find('"') != std::string_view::npos) {
      return LineError(lineNo, "", CoreMessage{kUnitListQuotesFormat, {std::to_string(lineNo)}},
                       "quotes are not accepted");
    }
    std::vector<std::string> fields = SplitFields(line);
    if (list.columns_.empty()) {
      for (const std::string& column : fields) {
        std::vector<Target> t = Resolve(kind, column);
        if (t.empty()) {
          return LineError(lineNo, column,
                           CoreMessage{kUnitListUnknownColumnFormat, {ShownValue(column)}},
                           "column \"" + column + "\" is no key of " + std::string(KindName(kind)) +
                               " settings");
        }
        // Compares settings, not names: "period" sets both sides where both have it, so a later
        // "nb.period" is refused.
        for (const auto& earlier : targets) {
          for (const Target& a : earlier) {
            for (const Target& b : t) {
              if (a == b) {
                return LineError(lineNo, column,
                                 CoreMessage{kUnitListRepeatedColumnFormat, {ShownValue(column)}},
                                 "column \"" + column + "\" sets a key set by another column");
              }
            }
          }
        }
        // targets stays parallel to columns_: entry i holds what column i sets, and the rows below
        // index both.
        targets.push_back(std::move(t));
      }
      list.columns_ = std::move(fields);
      continue;
    }
    if (fields.size() < list.columns_.size()) {
      std::string missing;
      for (std::size_t i = fields.size(); i < list.columns_.size(); ++i) {
        missing += (missing.empty() ? "" : ", ") + list.columns_[i];
      }
      list.warnings_.push_back(
          CoreMessage{kUnitListShortRowFormat, {std::to_string(lineNo), std::move(missing)}});
    } else if (fields.size() > list.columns_.size()) {
      // A longer row must end here, since the loop below indexes columns_ and targets by field
      // number.
      return LineError(lineNo, "",
                       CoreMessage{kUnitListValueCountFormat,
                                   {std::to_string(lineNo), std::to_string(fields.size()),
                                    std::to_string(list.columns_.size())}},
                       std::to_string(fields.size()) + " values for " +
                           std::to_string(list.columns_.size()) + " columns");
    }
    UnitValues unit;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string& column = list.columns_[i];
      // A bare key on two sides has to pass the check of each.
      for (const Target& t : targets[i]) {
        // What precedes the key in the column: "nb.period" less the 6 characters of "period"
        // leaves "nb.", a bare key leaves nothing.
        const std::string prefix(column.substr(0, column.size() - t.key.size()));
        auto checked = CheckFieldValue(kind, t.side, t.key, fields[i],
                                       {kUnitListKeyWhereFormat, {std::to_string(lineNo)}}, prefix);
        if (!checked.ok()) {
          ProfileError e = std::move(checked).error();
          e.line = lineNo;
          e.detail = "line " + std::to_string(lineNo) + ": " + e.detail;
          return e;
        }
      }
      unit[column] = fields[i];
    }
    list.rows_.push_back(std::move(unit));
  }
  if (list.columns_.empty()) {
    return ProfileError{
        "", 0, {QT_TRANSLATE_NOOP("core", "逐台列表是空的")}, "the list has no header line"};
  }
  if (list.rows_.empty()) {
    return ProfileError{"",
                        0,
                        {QT_TRANSLATE_NOOP("core", "逐台列表没有任何终端的数据")},
                        "the list has no unit lines"};
  }
  return list;
}

Result<UnitList, ProfileError> UnitList::Load(const std::string& path, TerminalKind kind) {
  auto text = ReadOutsideFile(path, kMaxListBytes);
  if (!text.ok()) {
    return ProfileError{"", 0, OutsideFileMessage(kUnitListUnreadableFormat, path, text.error()),
                        text.error().reason};
  }
  return Parse(text.value(), kind);
}

Result<UnitValues, ProfileError> UnitList::Row(std::size_t k) const {
  if (k >= rows_.size()) {
    // k counts from 0 and the text from 1: k = 2 with two rows reads "unit 3 asked, the list holds
    // 2".
    return ProfileError{
        "",
        0,
        {kUnitListUsedUpFormat, {std::to_string(rows_.size())}},
        "unit " + std::to_string(k + 1) + " asked, the list holds " + std::to_string(rows_.size())};
  }
  return rows_[k];
}

Result<Profile, ProfileError> ApplyUnitValues(const Profile& profile, const UnitValues& unit) {
  Profile out = profile;
  for (const auto& [column, value] : unit) {
    bool applied = false;
    for (const Target& t : Resolve(profile.kind, column)) {
      if (auto& section = out.Section(t.side)) {
        (*section)[t.key] = value;
        applied = true;
      }
    }
    // One section is enough: a bare key for both sides is accepted when the profile holds only one
    // of them.
    if (!applied) {
      return ProfileError{column,
                          0,
                          {kUnitListNoSectionFormat, {column}},
                          "column \"" + column + "\" sets no section the profile holds"};
    }
  }
  // The check waits until every column is in, so it judges the finished profile.
  if (auto checked = CheckProfile(out); !checked.ok()) return std::move(checked).error();
  return out;
}

}  // namespace tarnwick
