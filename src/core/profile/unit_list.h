#pragma once
// A per-unit list: a CSV file whose header names settings keys and whose every further line
// holds one unit's values, so that each unit gets its own node address (and whatever else the
// list names) instead of counting up.
//
//   node_address,network_address
//   1001,3
//   1002,3
//
// A column is a key of the kind's settings; on a terminal with two radio sides "lora.period"
// or "nb.period" picks one side, a bare key sets it on every side that has it. The parser is
// strict: at most one value per column, no quotes (no value needs them), each value checked as
// the encoder checks it. A line that stops short leaves its last columns to the profile and is
// named in a warning. Blank lines are skipped; a UTF-8 byte order mark is allowed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "profile/profile.h"
#include "profile/profile_error.h"
#include "protocol/field_values.h"
#include "text/core_message.h"

namespace tarnwick {

// One unit's values by column.
using UnitValues = FieldValues;

class UnitList {
 public:
  [[nodiscard]] static Result<UnitList, ProfileError> Parse(std::string_view text,
                                                            TerminalKind kind);
  [[nodiscard]] static Result<UnitList, ProfileError> Load(const std::string& path,
                                                           TerminalKind kind);

  [[nodiscard]] std::size_t Count() const { return rows_.size(); }
  [[nodiscard]] const std::vector<std::string>& Columns() const { return columns_; }
  // Unit k, counted from 0; past the last unit an error saying the list is used up. A unit whose
  // line stopped short holds only the columns it gave.
  [[nodiscard]] Result<UnitValues, ProfileError> Row(std::size_t k) const;
  // The lines that stopped short, each with the columns it lacks.
  [[nodiscard]] const std::vector<CoreMessage>& Warnings() const { return warnings_; }

 private:
  UnitList() = default;
  std::vector<std::string> columns_;
  std::vector<UnitValues> rows_;
  std::vector<CoreMessage> warnings_;
};

// The profile with one unit's values laid over it. Refused when a column sets no side the
// profile holds (a list for the NB side with a LoRa-only profile), or the result is not valid.
[[nodiscard]] Result<Profile, ProfileError> ApplyUnitValues(const Profile& profile,
                                                            const UnitValues& unit);

}  // namespace tarnwick
