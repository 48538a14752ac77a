#pragma once
// Names of the journal's daily files: tarnwick-YYYY-MM-DD.log, and tarnwick-YYYY-MM-DD-N.log
// for the N-th further file of a day that outgrew the size limit.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

struct JournalFileName {
  std::chrono::year_month_day date;
  int index = 0;  // 0: the day's first file
};

[[nodiscard]] std::string FormatJournalFileName(const JournalFileName& name);

// Only names of exactly that form; anything else in the folder is not the journal's.
[[nodiscard]] std::optional<JournalFileName> ParseJournalFileName(std::string_view name);

}  // namespace tarnwick
