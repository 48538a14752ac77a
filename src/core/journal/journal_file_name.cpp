/*
 * Converts between a day plus index and a file name, in both directions. The journal builds its
 * current path with the formatter and uses the parser to find a day's last file and to choose
 * which files to delete, so a name accepted too freely could cost a foreign file.
 */
#include "journal/journal_file_name.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace tarnwick {
namespace {

constexpr std::string_view kPrefix = "tarnwick-";
constexpr std::string_view kSuffix = ".log";

std::optional<int> Digits(std::string_view text) {
  // Nine digits at most, so the largest value, 999999999, fits an int.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
  // check on `end`.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatJournalFileName(const JournalFileName& name) {
  std::array<char, 48> text{};
  const int year = static_cast<int>(name.date.year());
  const unsigned month = static_cast<unsigned>(name.date.month());
  const unsigned day = static_cast<unsigned>(name.date.day());
  if (name.index > 0) {
    std::snprintf(text.data(), text.size(), "tarnwick-%04d-%02u-%02u-%d.log", year, month, day,
                  name.index);
  } else {
    std::snprintf(text.data(), text.size(), "tarnwick-%04d-%02u-%02u.log", year, month, day);
  }
  return text.data();
}

std::optional<JournalFileName> ParseJournalFileName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  // YYYY-MM-DD, then optionally -N.
  if (name.size() < 10 || name[4] != '-' || name[7] != '-') return std::nullopt;
  const auto year = Digits(name.substr(0, 4));
  const auto month = Digits(name.substr(5, 2));
  const auto day = Digits(name.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  JournalFileName out{std::chrono::year{*year} / std::chrono::month{static_cast<unsigned>(*month)} /
                          std::chrono::day{static_cast<unsigned>(*day)},
                      0};
  // Refuses dates that do not exist, such as 2026-02-30.
  if (!out.date.ok()) return std::nullopt;
  const std::string_view rest = name.substr(10);
  if (rest.empty()) return out;
  // A bare "-" and a leading zero are refused, so "-0" or "-01" cannot be a second spelling of an
  // index; "-12" gives 12.
  if (rest[0] != '-' || rest.size() < 2 || rest[1] == '0') return std::nullopt;
  const auto index = Digits(rest.substr(1));
  if (!index) return std::nullopt;
  out.index = *index;
  return out;
}

}  // namespace tarnwick
